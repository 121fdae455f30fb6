#pragma once
// Glyph bitmaps of one TrueType font at whole pixel sizes, made on first use
// and kept. Without the font file every glyph is a hollow box, so text still
// shows where it would be.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Glyph {
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap offset from the pen: right, and up from the baseline to its top row
    float advance = 0;
    std::vector<uint8_t> alpha;  // rows from the top
};

class GlyphCache {
public:
    // DejaVu Sans (bold: DejaVu Sans Bold) from the Debian font package.
    static GlyphCache& Regular();
    static GlyphCache& Bold();
    static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
    static constexpr size_t kMaxGlyphs = 4096;

    // While one is alive, glyphs handed out stay where they are (a full cache is
    // emptied only after the last is gone).
    class Hold {
    public:
        Hold() { ++holds_; }
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    explicit GlyphCache(const std::string& path);
    ~GlyphCache();
    bool hasFont() const { return font_ != nullptr; }

    // px: the font's em height in pixels (clamped to 1..512).
    const Glyph& Get(uint32_t codepoint, int px);
    float Kerning(uint32_t a, uint32_t b, int px);
    float Ascent(int px) const;   // above the baseline, pixels
    float Descent(int px) const;  // below the baseline, pixels (positive)

private:
    struct Font;
    std::unique_ptr<Font> font_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    static inline int holds_ = 0;
};

}  // namespace engine
