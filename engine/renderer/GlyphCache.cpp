/*
 * Turns codepoints into alpha bitmaps with metrics, one per codepoint and pixel size, and keeps
 * them for reuse. The constructor loads the font; when that fails font_ stays null and each method
 * falls back to proportions of the pixel size. Get looks a glyph up and rasterizes it on a miss.
 * Because Get hands out references into glyphs_, the map is emptied for size only while no Hold is
 * alive, or when the last one ends.
 */
#include "engine/renderer/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/Log.h"

namespace engine {

// stb_truetype keeps a pointer into data instead of copying it, so the bytes must live unchanged
// as long as info is used.
struct GlyphCache::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float ScaleFor(int px) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px)); }
};

GlyphCache& GlyphCache::Regular() {
    static GlyphCache cache(std::string(kFontFolder) + "DejaVuSans.ttf");
    return cache;
}

GlyphCache& GlyphCache::Bold() {
    static GlyphCache cache(std::string(kFontFolder) + "DejaVuSans-Bold.ttf");
    return cache;
}

GlyphCache::GlyphCache(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogWarning(Cat("Font not found, text is drawn as boxes: ", path));
        return;
    }
    auto f = std::make_unique<Font>();
    f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    if (f->data.empty() || offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) {
        Debug::LogWarning(Cat("Font could not be read, text is drawn as boxes: ", path));
        return;
    }
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
    // Set only after every step has succeeded, so a non-null font_ means a usable one.
    font_ = std::move(f);
}

GlyphCache::~GlyphCache() = default;

float GlyphCache::Ascent(int px) const {
    if (!font_) return px * 0.8f;
    return font_->ascent * font_->ScaleFor(px);
}

float GlyphCache::Descent(int px) const {
    if (!font_) return px * 0.2f;
    // The font gives descent as a negative number below the baseline; the sign is turned so that
    // callers get a positive distance, as in the fallback.
    return -font_->descent * font_->ScaleFor(px);
}

float GlyphCache::Kerning(uint32_t a, uint32_t b, int px) {
    // A zero codepoint stands for no neighbour and gives no kerning.
    if (!font_ || !a || !b) return 0;
    return stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(a), static_cast<int>(b)) *
           font_->ScaleFor(std::clamp(px, 1, 512));
}

GlyphCache::Hold::~Hold() {
    // Only the end of the outermost Hold trims, since glyphs fetched under an outer one may still
    // be in use. Until then the caches can grow past kMaxGlyphs.
    if (--holds_ > 0) return;
    for (GlyphCache* c : {&Regular(), &Bold()})
        if (c->glyphs_.size() > kMaxGlyphs) c->glyphs_.clear();
}

const Glyph& GlyphCache::Get(uint32_t codepoint, int px) {
    px = std::clamp(px, 1, 512);
    // The clamp above keeps px within the low 16 bits, so size and codepoint can't overlap:
    // codepoint 65 at 20 pixels gives 65 * 65536 + 20 = 4259860.
    uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(px);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // Text whose size animates would keep every size it passed through.
    if (glyphs_.size() >= kMaxGlyphs && holds_ == 0) glyphs_.clear();
    Glyph g;
    if (font_) {
        float scale = font_->ScaleFor(px);
        int index = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codepoint));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&font_->info, index, &adv, &lsb);
        g.advance = adv * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&font_->info, index, scale, scale, &x0, &y0, &x1, &y1);
        g.width = std::max(0, x1 - x0);
        g.height = std::max(0, y1 - y0);
        g.left = x0;
        // Bitmap box y runs downwards from the baseline, so a y0 of -15 becomes a top of 15 above
        // it.
        g.top = -y0;
        // Glyphs without an outline, such as a space, keep an empty alpha and only advance.
        if (g.width > 0 && g.height > 0) {
            g.alpha.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
            stbtt_MakeGlyphBitmap(&font_->info, g.alpha.data(), g.width, g.height, g.width, scale, scale, index);
        }
    } else if (codepoint != ' ') {
        // A hollow box in place of the letter.
        g.advance = px * 0.6f;
        // At 10 pixels the box is 4 wide and 6 high, with a left of 1; the minimum of 2 keeps tiny
        // sizes visible.
        g.width = std::max(2, static_cast<int>(px * 0.45f));
        g.height = std::max(2, static_cast<int>(px * 0.65f));
        g.left = std::max(1, px / 12);
        g.top = g.height;
        g.alpha.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1)
                    g.alpha[static_cast<size_t>(y) * static_cast<size_t>(g.width) + x] = 255;
    } else {
        g.advance = px * 0.3f;
    }
    return glyphs_.emplace(key, std::move(g)).first->second;
}

}  // namespace engine
