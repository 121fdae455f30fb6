/*
 * Turns UTF-8 text with simple tags into pixels or a list of glyphs to draw later. Both entry
 * points decode the text to coloured characters, break these into lines, then place glyphs from
 * the cache along each baseline. Lines are index ranges into the decoded characters, so both must
 * be passed on together, with the same pixel size and weight that were used to measure them.
 * Colour and opacity travel with each character.
 */
#include "engine/renderer/TextPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/render/ArtCatalogue.h"
#include "engine/renderer/GlyphCache.h"

namespace engine {

namespace {

// Falls back to the regular face when no bold font is loaded. Measuring and drawing both choose
// their cache here, so widths match the glyphs drawn.
GlyphCache& CacheFor(bool bold) {
    GlyphCache& b = GlyphCache::Bold();
    return bold && b.hasFont() ? b : GlyphCache::Regular();
}

// Next code point; bad bytes read as '?'.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // A lead byte tells how many bytes follow; -1 marks a stray continuation byte. For C3 A9,
    // extra is 1, the mask 0x1F leaves 3, and 3 << 6 | 0x29 gives 0xE9.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call reads it as a character of its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Takes #RRGGBB, #RRGGBBAA or a palette name in any letter case, optionally quoted. False means
// the tag is not a colour, and Decode then shows it as plain text.
bool ParseColor(std::string v, Color& out) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
    if (!v.empty() && v[0] == '#') {
        std::string hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        for (char ch : hex)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        unsigned long n = std::strtoul(hex.c_str(), nullptr, 16);
        // Six digits get full opacity: #FF8000 becomes FF8000FF.
        if (hex.size() == 6) n = (n << 8) | 0xFF;
        out = {((n >> 24) & 0xFF) / 255.f, ((n >> 16) & 0xFF) / 255.f, ((n >> 8) & 0xFF) / 255.f, (n & 0xFF) / 255.f};
        return true;
    }
    for (auto& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ArtCatalogue::PaletteColor(v, out);
}

}  // namespace

std::vector<TextPainter::Char> TextPainter::Decode(const std::string& text, const Color& base, bool richText) {
    std::vector<Char> out;
    // The base colour stays at the bottom and is never popped, so surplus closing tags do no harm
    // and back() always exists.
    std::vector<Color> stack{base};
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                std::string lower = tag;
                for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                bool known = true;
                if (lower.rfind("color=", 0) == 0) {
                    Color c;
                    if (ParseColor(tag.substr(6), c)) {
                        // Opacity multiplies with the base, so text faded as a whole also fades
                        // its coloured parts.
                        c.a *= base.a;
                        stack.push_back(c);
                    } else {
                        known = false;
                    }
                } else if (lower == "/color") {
                    // Bold, italic and size tags are dropped from the text without changing how it
                    // looks.
                    if (stack.size() > 1) stack.pop_back();
                } else if (!(lower == "b" || lower == "/b" || lower == "i" || lower == "/i" ||
                             lower.rfind("size=", 0) == 0 || lower == "/size")) {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown tag or a lone '<' ends up here and is kept literally, one character at a
        // time.
        out.push_back({NextCodepoint(text, i), stack.back()});
    }
    return out;
}

float TextPainter::LineHeight(int px, float lineSpacing, bool bold) {
    GlyphCache& g = CacheFor(bold);
    return (g.Ascent(px) + g.Descent(px)) * (lineSpacing > 0 ? lineSpacing : 1.f);
}

// Breaks greedily at the last space that fits, or inside a word when there is none. A maxWidth of
// 0 or less breaks only at newlines. There is always at least one line, even for no characters.
std::vector<TextPainter::Line> TextPainter::Layout(const std::vector<Char>& chars, int px, float maxWidth, bool bold) {
    GlyphCache& cache = CacheFor(bold);
    std::vector<Line> lines;
    size_t begin = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t cp = chars[i].cp;
        if (cp == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            prev = 0;
            continue;
        }
        float adv = cache.Get(cp, px).advance + cache.Kerning(prev, cp, px);
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        // A space never starts a wrap; it may hang over the edge and is trimmed below. Requiring i
        // > begin keeps at least one character per line, so a glyph wider than maxWidth cannot
        // produce empty lines.
        if (maxWidth > 0 && width + adv > maxWidth + 0.5f && i > begin && cp != ' ') {
            if (lastSpace != SIZE_MAX && lastSpace > begin) {
                // With 10-pixel characters, no kerning and maxWidth 60, "abcd ef" overflows at
                // 'f': the first line is "abcd" with width 40, and 'e' is measured again as the
                // start of the next.
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
            } else {
                lines.push_back({begin, i, width});
                begin = i;
            }
            // Measure again what moved to the new line.
            width = 0;
            prev = 0;
            for (size_t k = begin; k < i; ++k) {
                width += cache.Get(chars[k].cp, px).advance + cache.Kerning(prev, chars[k].cp, px);
                prev = chars[k].cp;
            }
            // The moved characters hold no space, since the break was at the latest one.
            lastSpace = SIZE_MAX;
            // The character before cp may have changed, and the kerning with it.
            adv = cache.Get(cp, px).advance + cache.Kerning(prev, cp, px);
        }
        width += adv;
        prev = cp;
    }
    lines.push_back({begin, chars.size(), width});
    // Trailing spaces do not count for alignment.
    for (auto& l : lines)
        while (l.end > l.begin && chars[l.end - 1].cp == ' ') {
            --l.end;
            l.width -= cache.Get(' ', px).advance;
        }
    return lines;
}

void TextPainter::DrawLines(FrameBuffer& fb, PixelRect clip, const std::vector<Char>& chars,
                            const std::vector<Line>& lines, int px, float left, float top, float blockWidth,
                            const TextStyle& style, float alpha, std::vector<GlyphBlit>* out) {
    GlyphCache& cache = CacheFor(style.bold);
    clip = clip.Intersect({0, 0, fb.width(), fb.height()});
    if (clip.empty()) return;
    float lh = LineHeight(px, style.lineSpacing, style.bold);
    float ascent = cache.Ascent(px);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float baseline = top + li * lh + ascent;
        // Skips lines wholly above or below the clip.
        if (baseline - ascent > clip.y1 || baseline + lh < clip.y0) continue;
        // alignX 0 is left, 0.5 centre, 1 right: a 120-pixel line in a 200-pixel block starts 40
        // pixels in when centred.
        float pen = left + (blockWidth - line.width) * style.alignX;
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            uint32_t cp = chars[i].cp;
            pen += cache.Kerning(prev, cp, px);
            prev = cp;
            const Glyph& g = cache.Get(cp, px);
            // Only the drawn position is rounded; pen keeps its fraction so that rounding errors
            // do not add up along the line.
            int gx = static_cast<int>(std::lround(pen)) + g.left;
            int gy = static_cast<int>(std::lround(baseline)) - g.top;
            // Advances before the skips below, so blank and fully transparent characters still
            // take up their width.
            pen += g.advance;
            if (g.alpha.empty()) continue;
            const Color& c = chars[i].color;
            float ca = c.a * alpha;
            if (ca <= 0.002f) continue;
            // Holds the glyph's address, not its bitmap, so the glyph must stay in place until the
            // blit is drawn. Positions are not clipped to the glyph's visible part; Blit does
            // that.
            const GlyphBlit blit{&g, gx, gy, c.r, c.g, c.b, ca};
            if (out)
                out->push_back(blit);
            else
                Blit(fb, clip, &blit, 1);
        }
    }
}

// Blends glyphs in list order and writes only inside clip, so one list can be drawn in several
// passes over separate clips.
void TextPainter::Blit(FrameBuffer& fb, PixelRect clip, const GlyphBlit* glyphs, size_t n) {
    clip = clip.Intersect({0, 0, fb.width(), fb.height()});
    if (clip.empty()) return;
    const int W = fb.width();
    uint8_t* pixels = fb.data();
    for (size_t i = 0; i < n; ++i) {
        const GlyphBlit& b = glyphs[i];
        const Glyph& g = *b.glyph;
        const int gx = b.x, gy = b.y;
        const float ca = b.a;
        // A glyph outside the clip gives an empty range, and the loops below do nothing.
        int x0 = std::max(gx, clip.x0), x1 = std::min(gx + g.width, clip.x1);
        int y0 = std::max(gy, clip.y0), y1 = std::min(gy + g.height, clip.y1);
#if defined(__SSE2__)
        const __m128 s = _mm_setr_ps(b.r, b.g, b.b, 0.f);
#endif
        for (int y = y0; y < y1; ++y) {
            const uint8_t* src = g.alpha.data() + static_cast<size_t>(y - gy) * static_cast<size_t>(g.width);
            uint8_t* dst = pixels + (static_cast<size_t>(y) * static_cast<size_t>(W)) * 4;
            for (int x = x0; x < x1; ++x) {
                uint8_t m = src[x - gx];
                if (!m) continue;
#if defined(__SSE2__)
                // The mask byte scales the opacity: 128 at full opacity blends at about 0.5.
                Rasterizer::Blend4(dst + static_cast<size_t>(x) * 4, s, ca * (m / 255.f));
#else
                Rasterizer::Blend(dst + static_cast<size_t>(x) * 4, {b.r, b.g, b.b, ca * (m / 255.f)});
#endif
            }
        }
    }
}

void TextPainter::DrawInRect(FrameBuffer& fb, PixelRect clip, const std::string& text, float left, float top,
                             float width, float height, TextStyle style, float alignY, bool bestFit,
                             std::vector<GlyphBlit>* out) {
    // Written as negated comparisons so that NaN is rejected too.
    if (text.empty() || !(style.px >= 1) || !(width > 0)) return;
    auto chars = Decode(text, style.color, style.richText);
    int px = std::clamp(static_cast<int>(std::lround(style.px)), 1, 512);
    auto lines = Layout(chars, px, width, style.bold);
    auto blockHeight = [&](int p, size_t n) { return LineHeight(p, style.lineSpacing, style.bold) * n; };
    if (bestFit) {
        // Best fit only shrinks, by a tenth rounded down (18, 16, 14, 12), and stops at 4 even if
        // the text still does not fit. Each size is laid out again because the wrapping changes.
        while (px > 4) {
            bool fits = blockHeight(px, lines.size()) <= height + 0.5f;
            for (auto& l : lines) fits = fits && l.width <= width + 0.5f;
            if (fits) break;
            px = std::max(4, static_cast<int>(px * 0.9f));
            lines = Layout(chars, px, width, style.bold);
        }
    }
    float bh = blockHeight(px, lines.size());
    // Text taller than the rectangle spills over it: with height 100, block 140 and alignY 0.5 it
    // starts 20 pixels above top.
    DrawLines(fb, clip, chars, lines, px, left, top + (height - bh) * alignY, width, style, 1.f, out);
}

void TextPainter::DrawAt(FrameBuffer& fb, PixelRect clip, const std::string& text, float x, float y, float ax, float ay,
                         TextStyle style, std::vector<GlyphBlit>* out) {
    if (text.empty() || !(style.px >= 1)) return;
    auto chars = Decode(text, style.color, style.richText);
    int px = std::clamp(static_cast<int>(std::lround(style.px)), 1, 512);
    // No wrapping here; the widest line sets the block width in which style.alignX places the
    // shorter ones.
    auto lines = Layout(chars, px, 0, style.bold);
    float bw = 0;
    for (auto& l : lines) bw = std::max(bw, l.width);
    float bh = LineHeight(px, style.lineSpacing, style.bold) * lines.size();
    // ax and ay say which point of the block lands on x, y: an 80-pixel block with ax 0.5 starts
    // at x - 40.
    DrawLines(fb, clip, chars, lines, px, x - bw * ax, y - bh * ay, bw, style, 1.f, out);
}

}  // namespace engine
