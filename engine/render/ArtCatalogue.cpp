/*
 * Builds sprites from nothing but their names. Get reads colour, size and shape from the words of
 * a name, Icon makes a plain rounded square, and both keep the result in Resources, where the next
 * request looks first. Names without a colour word, and all icon ids, get a colour hashed from the
 * whole string, so the same name looks the same in every run. LabelledIcon paints its picture
 * pixel by pixel with the id written on it, and returns a new sprite on each call without storing
 * it.
 */
#include "engine/render/ArtCatalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/SpriteShapes.h"
#include "engine/renderer/TextPainter.h"

namespace engine {

namespace {

constexpr const char* kArt = "Art/";
constexpr const char* kIcons = "Icons/";

struct ShapeWord {
    const char* word;
    SpriteShape shape;
};
// The words must be in lower case, because Words lowers the name before Get compares them.
constexpr ShapeWord kShapes[] = {
    {"rect", SpriteShape::Rect},         {"square", SpriteShape::Rect},         {"box", SpriteShape::Rect},
    {"block", SpriteShape::Rect},        {"rounded", SpriteShape::RoundedRect}, {"button", SpriteShape::RoundedRect},
    {"panel", SpriteShape::RoundedRect}, {"card", SpriteShape::RoundedRect},    {"tile", SpriteShape::RoundedRect},
    {"circle", SpriteShape::Circle},     {"ball", SpriteShape::Circle},         {"dot", SpriteShape::Circle},
    {"disc", SpriteShape::Circle},       {"coin", SpriteShape::Circle},         {"bubble", SpriteShape::Circle},
    {"triangle", SpriteShape::Triangle}, {"ring", SpriteShape::Ring},           {"donut", SpriteShape::Ring},
    {"star", SpriteShape::Star},         {"heart", SpriteShape::Heart},         {"diamond", SpriteShape::Diamond},
    {"gem", SpriteShape::Diamond},
};
// Each of these is also a word in kShapes, so the names put together in RegisterDefaults are read
// back as the intended shape.
constexpr const char* kShapeNames[] = {"rect", "rounded", "circle", "triangle", "ring", "star", "heart", "diamond"};

// "Red_Circle-64" gives "red", "circle" and "64". Doubled or trailing separators add no empty
// words.
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : name) {
        if (ch == '_' || ch == '-' || ch == ' ' || ch == '/') {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // word.
            cur.clear();
        } else {
            // tolower is undefined for negative values, which a plain char may hold; hence the
            // cast.
            cur.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

bool ParseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be a number above zero: "12a", "0" and an empty string fail.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out > 0;
}

// "64" -> 64 x 64; "200x80" -> 200 x 80.
bool ParseSize(std::string_view w, float& width, float& height) {
    auto x = w.find('x');
    int a = 0, b = 0;
    if (x == std::string_view::npos) {
        if (!ParseInt(w, a)) return false;
        width = height = static_cast<float>(a);
        return true;
    }
    // Both halves are parsed before anything is written, so a failed word leaves the size alone.
    // "box" comes here too because of its x, and fails on "bo".
    if (!ParseInt(w.substr(0, x), a) || !ParseInt(w.substr(x + 1), b)) return false;
    width = static_cast<float>(a);
    height = static_cast<float>(b);
    return true;
}

// The 32-bit FNV-1a hash. Its result is fixed by the bytes alone, which std::hash does not
// promise, and unsigned overflow wraps by definition.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace

const std::vector<std::pair<std::string, Color>>& ArtCatalogue::Palette() {
    static const std::vector<std::pair<std::string, Color>> p{
        {"white", {1, 1, 1}},
        {"black", {0.08f, 0.08f, 0.1f}},
        {"grey", {0.55f, 0.55f, 0.58f}},
        {"gray", {0.55f, 0.55f, 0.58f}},
        {"red", {0.9f, 0.2f, 0.2f}},
        {"orange", {1, 0.55f, 0.1f}},
        {"yellow", {1, 0.87f, 0.2f}},
        {"lime", {0.6f, 0.9f, 0.2f}},
        {"green", {0.2f, 0.72f, 0.3f}},
        {"teal", {0.1f, 0.6f, 0.6f}},
        {"cyan", {0.3f, 0.85f, 0.95f}},
        {"sky", {0.55f, 0.8f, 1}},
        {"blue", {0.2f, 0.4f, 0.9f}},
        {"navy", {0.1f, 0.15f, 0.45f}},
        {"purple", {0.58f, 0.3f, 0.8f}},
        {"magenta", {0.9f, 0.25f, 0.7f}},
        {"pink", {1, 0.6f, 0.75f}},
        {"brown", {0.55f, 0.35f, 0.2f}},
        {"cream", {1, 0.95f, 0.8f}},
        {"gold", {0.95f, 0.75f, 0.2f}},
        {"silver", {0.78f, 0.8f, 0.83f}},
    };
    return p;
}

bool ArtCatalogue::PaletteColor(std::string_view name, Color& out) {
    for (auto& [n, c] : Palette())
        if (n == name) {
            out = c;
            return true;
        }
    return false;
}

Color ArtCatalogue::ColorFromId(std::string_view id) {
    uint32_t h = Fnv1a(id);
    // Hue, saturation and value use different bits of the hash. Saturation runs from 0.55 to 0.84
    // and value from 0.75 to 0.94, which keeps the colours from being pale or dark.
    float hue = static_cast<float>(h % 360u) / 360.f;
    float sat = 0.55f + static_cast<float>((h >> 9) % 30u) / 100.f;
    float val = 0.75f + static_cast<float>((h >> 17) % 20u) / 100.f;
    return Color::HSVToRGB(hue, sat, val);
}

std::shared_ptr<Sprite> ArtCatalogue::Make(const std::string& name, SpriteShape shape, const Color& color,
                                           float widthPx, float heightPx, float pixelsPerUnit) {
    auto s = Sprite::Create(name, widthPx, heightPx, shape, color, pixelsPerUnit);
    // Stored under the path that Get looks up, so a sprite made here is returned for its name
    // instead of one derived from the words.
    Resources::Add<Sprite>(kArt + name, s);
    return s;
}

std::shared_ptr<Sprite> ArtCatalogue::Get(const std::string& name) {
    if (auto s = Resources::Load<Sprite>(kArt + name)) return s;
    SpriteShape shape = SpriteShape::Rect;
    Color color = ColorFromId(name);
    float w = 100, h = 100;
    // Later words override earlier ones and unknown words are ignored. "blue_panel_200x80" becomes
    // a blue rounded rectangle of 200 by 80; "gold_coin" a gold circle at the default 100 by 100.
    for (auto& word : Words(name)) {
        Color c;
        if (PaletteColor(word, c)) {
            color = c;
            continue;
        }
        if (ParseSize(word, w, h)) continue;
        for (auto& sw : kShapes)
            if (word == sw.word) shape = sw.shape;
    }
    return Make(name, shape, color, w, h);
}

std::shared_ptr<Sprite> ArtCatalogue::Icon(const std::string& id) {
    std::string path = kIcons + id;
    if (auto s = Resources::Load<Sprite>(path)) return s;
    auto s = Sprite::Create("icon_" + id, 128, 128, SpriteShape::RoundedRect, ColorFromId(id));
    Resources::Add<Sprite>(path, s);
    return s;
}

std::shared_ptr<Sprite> ArtCatalogue::LabelledIcon(const std::string& id, int sizePx) {
    const int n = std::max(sizePx, 16);
    const Color bg = ColorFromId(id);
    FrameBuffer picture(n, n);
    // The rounded square in the id's colour, its coverage in the alpha: row by row, the
    // inside filled whole and only the pixels on the edge worked out from their distance.
    Color clear = bg;
    // The transparent pixels keep the icon's colour, so smoothing across the edge mixes in no
    // foreign tint.
    clear.a = 0;
    picture.Fill(Color32(clear));
    const Color32 solid(bg);
    const float half = n / 2.f, corner = 0.22f * n;
    for (int row = 0; row < n; ++row) {
        const float y = half - (row + 0.5f);
        // The line runs through the pixel centres of this row, starting at column 0 with a step of
        // one, so positions along it are column numbers.
        const shapes::Line line{0.5 - half, y, 1, 0};
        // The box is grown and shrunk by 0.6 pixels: what lies outside the larger one stays clear,
        // what lies inside the smaller one is solid, and only the band between needs a distance.
        const shapes::Interval edge = shapes::InRoundedBox(line, half + 0.6, half + 0.6, corner + 0.6);
        const shapes::Interval inside = shapes::InRoundedBox(line, half - 0.6, half - 0.6, corner - 0.6);
        if (edge.empty()) continue;
        const int e0 = std::max(0, static_cast<int>(std::floor(edge.lo))),
                  e1 = std::min(n, static_cast<int>(std::floor(edge.hi)) + 2);
        // The row splits into e0 to f0, f0 to f1 and f1 to e1, each without its end. With no solid
        // part both inner bounds equal e1, so the first loop shades the whole stretch.
        int f0 = e1, f1 = e1;
        if (!inside.empty()) {
            f0 = std::clamp(static_cast<int>(std::ceil(inside.lo)), e0, e1);
            f1 = std::clamp(static_cast<int>(std::floor(inside.hi)) + 1, f0, e1);
        }
        auto shade = [&](int x) {
            Color c = bg;
            c.a = shapes::CoverageFromDistance(shapes::RoundedBox(x + 0.5f - half, y, half, half, corner));
            picture.SetPixel(x, row, Color32(c));
        };
        for (int x = e0; x < f0; ++x) shade(x);
        for (int x = f0; x < f1; ++x) picture.SetPixel(x, row, solid);
        for (int x = f1; x < e1; ++x) shade(x);
    }
    // Dark letters on light colours, white on dark ones.
    const float luma = 0.299f * bg.r + 0.587f * bg.g + 0.114f * bg.b;
    TextStyle style;
    style.px = n * 0.3f;
    style.bold = true;
    style.richText = false;
    style.alignX = 0.5f;
    style.color = luma > 0.6f ? Color(0.1f, 0.1f, 0.12f, 1) : Color::White();
    // One line, shrunk to the width: ids are single words.
    const float room = n * 0.84f;
    const auto lines = TextPainter::Layout(TextPainter::Decode(id, style.color, false),
                                           static_cast<int>(style.px), 0, true);
    if (!lines.empty() && lines.front().width > room) style.px = std::max(8.f, style.px * room / lines.front().width);
    TextPainter::DrawAt(picture, {0, 0, n, n}, id, half, half, 0.5f, 0.5f, style);

    auto texture = Texture2D::Create(n, n);
    texture->name = "icon_" + id;
    // Texture rows run bottom up.
    std::vector<Color32> texels(static_cast<size_t>(n) * n);
    static_assert(sizeof(Color32) == 4);
    // Picture row n - 1 - y goes to texture row y. The target rows lie n texels apart, so the
    // pitch has to be n times the four bytes asserted above.
    for (int y = 0; y < n; ++y)
        std::memcpy(texels.data() + static_cast<size_t>(y) * n,
                    picture.data() + static_cast<size_t>(n - 1 - y) * picture.pitch(), picture.pitch());
    texture->SetPixels32(texels);
    texture->Apply();
    auto sprite = Sprite::Create("icon_" + id, texture, Rect{0, 0, static_cast<float>(n), static_cast<float>(n)});
    // The texels carry the colour; a sprite colour would tint them.
    return sprite;
}

void ArtCatalogue::RegisterDefaults() {
    // Makes names such as "circle_red", 8 shapes by 21 colours. Sprites already stored under such
    // a name are kept.
    for (const char* shape : kShapeNames)
        for (auto& [colour, c] : Palette()) {
            std::string name = std::string(shape) + "_" + colour;
            if (!Resources::Load<Sprite>(kArt + name)) Get(name);
        }
}

}  // namespace engine
