/*
 * Keeps one list of toys, keyed by id, and ties each to a prefab and an icon in the engine's
 * resources. Register adds the entry and both resources; Create later asks the current scene for
 * the prefab, whose callback looks the toy up again and runs its builder. Because that lookup
 * happens at build time, replacing or clearing an entry takes effect without touching the prefab.
 * RegisterCatalogue has to run before the built-in toys can be found or created.
 */
#include "game/toys/ToyRegistry.h"

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/render/ArtCatalogue.h"
#include "game/toys/Spin/Scene.h"
#include "game/toys/BanSon/Scene.h"
#include "game/toys/Caro/Scene.h"
#include "game/toys/PopIt/Scene.h"
#include "game/toys/KeyBoard/Scene.h"
#include "game/toys/BIA/Scene.h"
#include "game/toys/BongCoc/Scene.h"
#include "game/toys/XucXac/Scene.h"
#include "game/toys/BanTien/Scene.h"
#include "game/toys/XepDa/Scene.h"
#include "game/toys/DVD/Scene.h"
#include "game/toys/ChuongGio/Scene.h"
#include "game/toys/DapLua/Scene.h"
#include "game/toys/CSui/Scene.h"
#include "game/toys/PopCorn/Scene.h"
#include "game/toys/LaBan/Scene.h"
#include "game/toys/Mecung/Scene.h"
#include "game/toys/GIAVI/Scene.h"
#include "game/toys/TienTri/Scene.h"
#include "game/toys/NuocChanh/Scene.h"
#include "game/toys/NhacCu/Scene.h"
#include "game/toys/BongBong/Scene.h"
#include "game/toys/BanhRang/Scene.h"
#include "game/toys/OngNuoc/Scene.h"
#include "game/toys/CanhHoa/Scene.h"
#include "game/toys/LaSen/Scene.h"
#include "game/toys/PENALTY/Scene.h"
#include "game/toys/NEMCOC/Scene.h"
#include "game/toys/NapChai/Scene.h"
#include "game/toys/LatCoc/Scene.h"
#include "game/toys/LiaDa/Scene.h"
#include "game/toys/NemRac/Scene.h"
#include "game/toys/Slot/Scene.h"
#include "game/toys/XaoCoc/Scene.h"
#include "game/toys/TileMatch/Scene.h"
#include "game/toys/Bupbe/Scene.h"
#include "game/toys/Casau/Scene.h"
#include "game/toys/MukBang/Scene.h"
#include "game/toys/DapDa/Scene.h"
#include "game/toys/PhiTieu/Scene.h"
#include "game/toys/ChatCu/Scene.h"
#include "game/toys/Slicing/Scene.h"
#include "game/toys/SinhTo/Scene.h"
#include "game/toys/MayEp/Scene.h"
#include "game/toys/NghienMay/Scene.h"
#include "game/toys/CaoThe/Scene.h"
#include "game/toys/Tachkeo/Scene.h"
#include "game/toys/Crayon/Scene.h"
#include "game/toys/LauTranh/Scene.h"
#include "game/toys/AoGiac/Scene.h"
#include "game/toys/Bombong/Scene.h"
#include "game/toys/TenLua/Scene.h"
#include "game/toys/Virrus/Scene.h"
#include "game/toys/BeCa/Scene.h"
#include "game/toys/Slime/Scene.h"
#include "game/toys/DamBoc/Scene.h"
#include "game/toys/Thach/Scene.h"
#include "game/toys/BongChun/Scene.h"
#include "game/toys/Fidgetcube/Scene.h"
#include "game/toys/XEBUPBE/Scene.h"
#include "game/toys/CatSoap/Scene.h"
#include "game/toys/ROULETTE/Scene.h"
#include "game/toys/votdien/Scene.h"
#include "game/toys/BobaTea/Scene.h"

namespace game {

namespace {

// A static inside the function is constructed on first use, so the list exists even if something
// registers a toy during static initialisation. All the methods share this one list.
std::vector<ToyRegistry::Toy>& List() {
    static std::vector<ToyRegistry::Toy> toys;
    return toys;
}

// Register and Create both take the path from here; if they built it separately and differed, the
// scene would look for a prefab that was not registered.
std::string PrefabPath(const std::string& id) {
    return std::string(ToyRegistry::kPrefabFolder) + "/" + id;
}

}  // namespace

// The id is the key, compared exactly, including case. Registering a known id replaces its entry
// in place, so the toy keeps its position in the list; a new id goes to the end. Prefab and icon
// are registered again in both cases.
void ToyRegistry::Register(const std::string& id, const std::string& folder, Builder build) {
    auto& toys = List();
    auto it = std::find_if(toys.begin(), toys.end(), [&](const Toy& t) { return t.id == id; });
    if (it != toys.end())
        *it = Toy{id, folder, std::move(build)};
    else
        toys.push_back(Toy{id, folder, std::move(build)});

    // The prefab asks the registry each time, so a cleared toy builds nothing.
    engine::Resources::RegisterPrefab(PrefabPath(id), [id]() -> engine::GameObject* {
        // The callback holds its own copy of the id, since the caller's string may be gone by the
        // time a toy is built. A missing entry or an empty builder gives null.
        const Toy* toy = Find(id);
        return toy && toy->build ? toy->build() : nullptr;
    });
    // The icon is a placeholder in the id's colour with the id written on it, named by the id.
    auto icon = engine::ArtCatalogue::LabelledIcon(id);
    icon->name = id;
    // The icon is stored under the icon folder plus the id, so code that knows only the id can
    // work out its path.
    engine::Resources::Add<engine::Sprite>(std::string(kIconFolder) + "/" + id, icon);
}

// Registers the 64 built-in toys, in the order in which Toys() lists them when the registry starts
// empty. In each line the id is the folder name in capitals and the builder is Build followed by
// the folder name as written. A new toy needs its Scene.h included above as well as a line here.
void ToyRegistry::RegisterCatalogue() {
    // One line per toy: Register("<ID>", "<Folder>", &<builder>);
    Register("SPIN", "Spin", &BuildSpin);
    Register("BANSON", "BanSon", &BuildBanSon);
    Register("CARO", "Caro", &BuildCaro);
    Register("POPIT", "PopIt", &BuildPopIt);
    Register("KEYBOARD", "KeyBoard", &BuildKeyBoard);
    Register("BIA", "BIA", &BuildBIA);
    Register("BONGCOC", "BongCoc", &BuildBongCoc);
    Register("XUCXAC", "XucXac", &BuildXucXac);
    Register("BANTIEN", "BanTien", &BuildBanTien);
    Register("XEPDA", "XepDa", &BuildXepDa);
    Register("DVD", "DVD", &BuildDVD);
    Register("CHUONGGIO", "ChuongGio", &BuildChuongGio);
    Register("DAPLUA", "DapLua", &BuildDapLua);
    Register("CSUI", "CSui", &BuildCSui);
    Register("POPCORN", "PopCorn", &BuildPopCorn);
    Register("LABAN", "LaBan", &BuildLaBan);
    Register("MECUNG", "Mecung", &BuildMecung);
    Register("GIAVI", "GIAVI", &BuildGIAVI);
    // BuildTienTri makes the root that carries MagicBall, along with its answers, camera and
    // sounds.
    Register("TIENTRI", "TienTri", &BuildTienTri);
    Register("NUOCCHANH", "NuocChanh", &BuildNuocChanh);
    Register("NHACCU", "NhacCu", &BuildNhacCu);
    Register("BONGBONG", "BongBong", &BuildBongBong);
    Register("BANHRANG", "BanhRang", &BuildBanhRang);
    Register("ONGNUOC", "OngNuoc", &BuildOngNuoc);
    Register("CANHHOA", "CanhHoa", &BuildCanhHoa);
    Register("LASEN", "LaSen", &BuildLaSen);
    Register("PENALTY", "PENALTY", &BuildPENALTY);
    Register("NEMCOC", "NEMCOC", &BuildNEMCOC);
    Register("NAPCHAI", "NapChai", &BuildNapChai);
    Register("LATCOC", "LatCoc", &BuildLatCoc);
    Register("LIADA", "LiaDa", &BuildLiaDa);
    Register("NEMRAC", "NemRac", &BuildNemRac);
    Register("SLOT", "Slot", &BuildSlot);
    Register("XAOCOC", "XaoCoc", &BuildXaoCoc);
    // BuildTileMatch makes the controller and its 18 tiles; the cards are dealt later, when the
    // controller starts.
    Register("TILEMATCH", "TileMatch", &BuildTileMatch);
    Register("BUPBE", "Bupbe", &BuildBupbe);
    Register("CASAU", "Casau", &BuildCasau);
    Register("MUKBANG", "MukBang", &BuildMukBang);
    Register("DAPDA", "DapDa", &BuildDapDa);
    Register("PHITIEU", "PhiTieu", &BuildPhiTieu);
    Register("CHATCU", "ChatCu", &BuildChatCu);
    Register("SLICING", "Slicing", &BuildSlicing);
    Register("SINHTO", "SinhTo", &BuildSinhTo);
    Register("MAYEP", "MayEp", &BuildMayEp);
    Register("NGHIENMAY", "NghienMay", &BuildNghienMay);
    Register("CAOTHE", "CaoThe", &BuildCaoThe);
    Register("TACHKEO", "Tachkeo", &BuildTachkeo);
    Register("CRAYON", "Crayon", &BuildCrayon);
    Register("LAUTRANH", "LauTranh", &BuildLauTranh);
    Register("AOGIAC", "AoGiac", &BuildAoGiac);
    // One letter away from BONGBONG above. The ids must stay distinct, because a repeated one
    // would silently replace the earlier toy.
    Register("BOMBONG", "Bombong", &BuildBombong);
    Register("TENLUA", "TenLua", &BuildTenLua);
    Register("VIRRUS", "Virrus", &BuildVirrus);
    Register("BECA", "BeCa", &BuildBeCa);
    Register("SLIME", "Slime", &BuildSlime);
    Register("DAMBOC", "DamBoc", &BuildDamBoc);
    Register("THACH", "Thach", &BuildThach);
    Register("BONGCHUN", "BongChun", &BuildBongChun);
    Register("FIDGETCUBE", "Fidgetcube", &BuildFidgetcube);
    Register("XEBUPBE", "XEBUPBE", &BuildXEBUPBE);
    Register("CATSOAP", "CatSoap", &BuildCatSoap);
    Register("ROULETTE", "ROULETTE", &BuildROULETTE);
    // Folder and builder are in lower case here, unlike their neighbours; the builder has to be
    // spelled exactly as its header declares it.
    Register("VOTDIEN", "votdien", &Buildvotdien);
    Register("BOBATEA", "BobaTea", &BuildBobaTea);
}

// Empties only the list. Prefabs and icons stay in the engine's resources, but a prefab left
// behind finds no entry and builds nothing. Pointers from Find are invalid afterwards.
void ToyRegistry::Clear() {
    List().clear();
}

bool ToyRegistry::Has(const std::string& id) {
    return Find(id) != nullptr;
}

// Searches from the front and returns a pointer into the list, or null for an unknown id. Use it
// at once and don't keep it: a later Register can move the entries as the vector grows.
const ToyRegistry::Toy* ToyRegistry::Find(const std::string& id) {
    for (const Toy& t : List())
        if (t.id == id) return &t;
    return nullptr;
}

// Hands out the live list, not a copy, so toys registered later show up in it; don't register or
// clear while iterating over it.
const std::vector<ToyRegistry::Toy>& ToyRegistry::Toys() {
    return List();
}

engine::GameObject* ToyRegistry::Create(const std::string& id, const engine::Vector3& position,
                                        const engine::Quaternion& rotation) {
    engine::Scene* scene = engine::Scene::Current();
    // The id is checked here because its prefab outlives Clear; without the check a cleared toy
    // would still reach the scene's instantiation.
    if (!scene || !Has(id)) return nullptr;
    // Goes through the scene instead of calling the builder directly, so that position and
    // rotation are passed along with the prefab.
    return scene->InstantiatePrefab(PrefabPath(id), position, rotation);
}

}  // namespace game
