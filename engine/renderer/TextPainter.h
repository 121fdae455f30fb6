#pragma once
// Lays out and draws text with GlyphCache: UTF-8, '\n' line breaks, word wrap,
// and the rich-text tags the game writes (<color=#rrggbb[aa]> or a colour name,
// <b>, <i>, <size=..> are read; unknown tags print as text).
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/renderer/Rasterizer.h"

namespace engine {

struct Glyph;

struct TextStyle {
    float px = 14;  // em size in raster pixels
    Color color = Color::White();
    float lineSpacing = 1;
    bool bold = false;
    bool richText = true;
    float alignX = 0;  // lines within the block: 0 left, 0.5 centre, 1 right
};

class TextPainter {
public:
    struct Char {
        uint32_t cp;
        Color color;
    };
    struct Line {
        size_t begin, end;  // into the chars
        float width;
    };

    static std::vector<Char> Decode(const std::string& text, const Color& base, bool richText);
    // maxWidth <= 0: no wrapping.
    static std::vector<Line> Layout(const std::vector<Char>& chars, int px, float maxWidth, bool bold);
    static float LineHeight(int px, float lineSpacing, bool bold);

    // One glyph placed on the buffer: its bitmap's top-left pixel and colour (alpha included).
    struct GlyphBlit {
        const Glyph* glyph;
        int x, y;
        float r, g, b, a;
    };
    // Puts the glyphs down inside clip. The glyphs must still be in their cache (GlyphCache::Hold).
    static void Blit(FrameBuffer& fb, PixelRect clip, const GlyphBlit* glyphs, size_t n);

    // Inside a raster rectangle, aligned by alignX and alignY (0 top .. 1 bottom),
    // wrapping at its width; bestFit shrinks the size until the block fits.
    static void DrawInRect(FrameBuffer& fb, PixelRect clip, const std::string& text, float left, float top, float width,
                           float height, TextStyle style, float alignY, bool bestFit,
                           std::vector<GlyphBlit>* out = nullptr);
    // The block placed so that the point (x, y) sits at its anchor (ax, ay: 0..1
    // from the left and from the top).
    // Either draws, or (out given) appends the glyphs it would draw to out, for Blit.
    static void DrawAt(FrameBuffer& fb, PixelRect clip, const std::string& text, float x, float y, float ax, float ay,
                       TextStyle style, std::vector<GlyphBlit>* out = nullptr);

private:
    static void DrawLines(FrameBuffer& fb, PixelRect clip, const std::vector<Char>& chars,
                          const std::vector<Line>& lines, int px, float left, float top, float blockWidth,
                          const TextStyle& style, float alpha, std::vector<GlyphBlit>* out);
};

}  // namespace engine
