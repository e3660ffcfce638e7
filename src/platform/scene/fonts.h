#pragma once
// The two interface fonts and their metrics. Layout code measures text through
// fontMetrics(), which tests replace with a fake (setFontMetrics) so that they
// need neither a display nor the real font.
#include <QFont>
#include <QString>
#include <QStringList>

namespace mf::scene {

enum class HudFont { Large = 1, Small = 2 }; // "Bookman Old Style" 20 px and 13 px

int fontPixelHeight(HudFont f); // 20, 13
int fontPointSize(HudFont f);   // 15, 10: the point size at 96 dpi, used as a line height by layouts

// The real font ("Bookman Old Style", substituted by URW Bookman). Needs a
// QGuiApplication.
QFont makeHudFont(HudFont f);

// Lines of an interface text: CR LF, LF CR, a lone CR and a lone LF each end a line.
QStringList splitTextLines(const QString& text);

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width in pixels of the widest line of the text.
    virtual int textWidth(HudFont font, const QString& text) const = 0;
    // Distance in pixels from one line's top to the next.
    virtual int lineHeight(HudFont font) const = 0;
};

// Metrics of the real fonts, as the renderer draws them (glyph advances summed,
// no kerning, like a bitmap font). Needs a QGuiApplication.
class QtFontMetrics : public FontMetrics {
public:
    int textWidth(HudFont font, const QString& text) const override;
    int lineHeight(HudFont font) const override;
    int glyphAdvance(HudFont font, char32_t ch) const;
};

// Every character the same width: for tests.
class FixedFontMetrics : public FontMetrics {
public:
    FixedFontMetrics(int largeCharWidth = 10, int smallCharWidth = 7) : large_(largeCharWidth), small_(smallCharWidth) {}
    int textWidth(HudFont font, const QString& text) const override;
    int lineHeight(HudFont font) const override { return fontPixelHeight(font); }

private:
    int large_, small_;
};

// The metrics in use: the real ones unless a test installed others.
const FontMetrics& fontMetrics();
// Installs other metrics (not owned); nullptr goes back to the real ones.
void setFontMetrics(const FontMetrics* metrics);

} // namespace mf::scene
