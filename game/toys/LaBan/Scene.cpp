#include "game/toys/LaBan/Scene.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/LaBan/Compass.h"

namespace game {

using namespace engine;

GameObject* BuildLaBan() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("LABAN");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();

    // Backdrop
    world::Picture("Backdrop", root->transform(), "rect_navy", {0, 0, 1}, {5.625f, 10}, -10);

    // Dial: a face with a ring and a mark at each quarter, north brightest
    auto* dial = GameObject::Create("Dial", root->transform());
    world::Picture("Face", dial->transform(), "circle_cream", {0, 0, 0.5f}, {4.6f, 4.6f}, -5);
    world::Picture("Rim", dial->transform(), "ring_gold", {0, 0, 0.4f}, {4.8f, 4.8f}, -4);
    const Vector3 marks[4] = {{0, 2.0f, 0.3f}, {2.0f, 0, 0.3f}, {0, -2.0f, 0.3f}, {-2.0f, 0, 0.3f}};
    for (int i = 0; i < 4; ++i)
        world::Picture("Mark" + std::to_string(i), dial->transform(), i == 0 ? "circle_red" : "circle_gray", marks[i],
                       {0.3f, 0.3f}, -3);

    // Needle: red half to the north, white half to the south, a pin in the middle
    auto* needle = GameObject::Create("Needle", root->transform());
    needle->AddComponent<Compass>();
    world::Picture("North", needle->transform(), "triangle_red", {0, 0.9f, 0}, {0.6f, 1.8f}, 1);
    auto* south = world::Picture("South", needle->transform(), "triangle_white", {0, -0.9f, 0}, {0.6f, 1.8f}, 1);
    south->transform()->localRotation = Euler(0, 0, 180);
    world::Picture("Pin", needle->transform(), "circle_gray", {0, 0, -0.1f}, {0.35f, 0.35f}, 2);

    // Canvas and relax gauge
    auto* canvas = ui::ToyCanvas("LaBanCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    return root;
}

}  // namespace game
