// Painting helpers and the image writers.
#include "media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtMath>
#include <cmath>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace pack::media {

// mkpath also creates missing parent folders, and it succeeds when the folder already exists.
void ensureDir(const QString& dir)
{
    if (!QDir().mkpath(dir))
        throw std::runtime_error(("cannot create folder " + dir).toStdString());
}

void writeTga(const QString& path, const QImage& img)
{
    // RGBA8888 keeps the bytes of each pixel in R, G, B, A order in memory, which is the component
    // order stb expects.
    QImage rgba = img.convertToFormat(QImage::Format_RGBA8888);
    // stb writes rows from a tightly packed buffer.
    std::vector<unsigned char> buf(size_t(rgba.width()) * rgba.height() * 4);
    for (int y = 0; y < rgba.height(); ++y)
        memcpy(buf.data() + size_t(y) * rgba.width() * 4, rgba.constScanLine(y), size_t(rgba.width()) * 4);
    // Opaque pictures go out as 24-bit: a third smaller.
    bool opaque = true;
    // The scan starts at byte 3, the alpha of the first pixel, and stops at the first alpha below
    // 255. An empty image stays opaque and goes out with 3 components.
    for (size_t i = 3; i < buf.size() && opaque; i += 4)
        opaque = buf[i] == 255;
    int comp = 4;
    if (opaque) {
        size_t n = buf.size() / 4;
        // The compaction runs forward in place: the target i*3+c never lies past the source i*4+c,
        // so each pixel is read before anything overwrites it.
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                buf[i * 3 + c] = buf[i * 4 + c];
        comp = 3;
    }
    // stb is handed the path in the local 8-bit file-name encoding, and it writes to path.part so
    // that path is only replaced after a complete write.
    QByteArray tmp = QFile::encodeName(path + ".part");
    if (!stbi_write_tga(tmp.constData(), rgba.width(), rgba.height(), comp, buf.data()))
        throw std::runtime_error(("cannot write " + path).toStdString());
    // The old file is removed first because QFile::rename fails when the target exists.
    QFile::remove(path);
    if (!QFile::rename(path + ".part", path))
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// The format is chosen by the lower-case extension, so "A.PNG" is written as PNG. The folder is
// created before any writer runs.
void writeImage(const QString& path, const QImage& img)
{
    ensureDir(QFileInfo(path).absolutePath());
    QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "tga") {
        writeTga(path, img);
    } else if (ext == "jpg" || ext == "jpeg") {
        // JPEG holds no alpha, so the image is converted to RGB32 first; 90 is the quality.
        if (!img.convertToFormat(QImage::Format_RGB32).save(path, "JPEG", 90))
            throw std::runtime_error(("cannot write " + path).toStdString());
    } else if (ext == "png") {
        if (!img.save(path, "PNG"))
            throw std::runtime_error(("cannot write " + path).toStdString());
    } else {
        throw std::runtime_error(("unknown picture type " + path).toStdString());
    }
}

// With no line break after the last line, an empty list gives an empty file and {"a","b"} gives
// "a\r\nb".
void writeText(const QString& path, const QStringList& lines)
{
    ensureDir(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    // The game counts a line after a final line break as an empty name.
    f.write(lines.join("\r\n").toUtf8());
}

// Premultiplied ARGB is the layout the per-pixel helpers below read through QRgb, with each colour
// channel kept no higher than alpha.
QImage canvas(int w, int h, QColor fill)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Each channel, alpha included, moves linearly from a to b, with t clamped to [0,1]. For example,
// t = 0.25 from black to white gives grey 0.25.
QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Only the colour channels are scaled, each clamped to [0,1], and alpha is kept. For example, f =
// 1.45 on a channel of 0.8 gives 1.0.
QColor shade(const QColor& c, double f)
{
    auto ch = [f](double v) { return float(std::clamp(v * f, 0.0, 1.0)); };
    return QColor::fromRgbF(ch(c.redF()), ch(c.greenF()), ch(c.blueF()), c.alphaF());
}

QColor withAlpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
}

// A negative hue keeps the colour as it is, and hues wrap, so 400 becomes 40. A grey has
// saturation 0 and stays grey.
QColor hueShift(const QColor& c, int hue)
{
    if (hue < 0)
        return c;
    QColor h = c.toHsv();
    return QColor::fromHsv(hue % 360, h.hsvSaturation(), h.value(), c.alpha());
}

// Alternating xor-shifts and multiplications spread every input bit across the output, so
// neighbouring inputs give unrelated values.
uint32_t hash32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

uint32_t hash2(int x, int y, uint32_t seed)
{
    // y and seed are hashed first and then combined with the scaled x, so (x, y) and (y, x) hash
    // differently.
    return hash32(uint32_t(x) * 0x9E3779B1U ^ hash32(uint32_t(y) + 0x632BE5ABU * seed + seed));
}

// Each call advances state and keeps its low 24 bits over 2^24, giving a value in [0,1). For
// example, low bits 0x800000 give 0.5.
double rnd01(uint32_t& state)
{
    state = hash32(state + 0x9E3779B9U);
    return (state & 0xFFFFFF) / double(0x1000000);
}

// The double modulo wraps negative coordinates as well: x = -1 with px = 4 gives 3. This wrap is
// what makes the noise tile.
static double lattice(int x, int y, int px, int py, uint32_t seed)
{
    x = ((x % px) + px) % px;
    y = ((y % py) + py) % py;
    return (hash2(x, y, seed) & 0xFFFF) / 65535.0;
}

// Bilinear blend of the four surrounding lattice values. The result stays within [0,1] and repeats
// every px cells in x and every py cells in y.
double vnoise2(double x, double y, int px, int py, uint32_t seed)
{
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    // The smoothstep 3t²-2t³ gives the blend zero slope at cell edges, so no creases show along
    // lattice lines.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = lattice(xi, yi, px, py, seed), b = lattice(xi + 1, yi, px, py, seed);
    double c = lattice(xi, yi + 1, px, py, seed), d = lattice(xi + 1, yi + 1, px, py, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double vnoise(double x, double y, int period, uint32_t seed)
{
    return vnoise2(x, y, period, period, seed);
}

// Each octave doubles both frequency and period and halves the amplitude. Because u and v in [0,1)
// are scaled by p, each octave spans exactly p whole cells, so the sum tiles. With 3 octaves the
// weights are 0.5, 0.25 and 0.125, and dividing by 0.875 keeps the result in [0,1].
double fbm(double u, double v, int period, int octaves, uint32_t seed)
{
    double sum = 0, amp = 0.5, norm = 0;
    int p = period;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed so the octaves do not repeat one pattern.
        sum += amp * vnoise(u * p, v * p, p, seed + uint32_t(o) * 101);
        norm += amp;
        amp *= 0.5;
        p *= 2;
    }
    return sum / norm;
}

void addGrain(QImage& img, double amount, uint32_t seed)
{
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            int a = qAlpha(line[x]);
            // Fully transparent pixels are left untouched.
            if (!a)
                continue;
            // The offset is scaled by alpha, so edges fade with the pixel. At amount 0.1 and alpha
            // 255 it lies within ±25.5, and the clamp to alpha keeps the pixel valid
            // premultiplied.
            double n = ((hash2(x, y, seed) & 0xFF) / 255.0 - 0.5) * 2 * amount * a;
            auto ch = [&](int v) { return std::clamp(int(v + n), 0, a); };
            line[x] = qRgba(ch(qRed(line[x])), ch(qGreen(line[x])), ch(qBlue(line[x])), a);
        }
    }
}

void multiplyNoise(QImage& img, int period, int octaves, double amount, uint32_t seed)
{
    int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Sampling at x/w and y/h makes the pattern tile across the image's own edges. The
            // factor f ranges over 1±amount.
            double n = fbm(double(x) / w, double(y) / h, period, octaves, seed);
            double f = 1 + (n - 0.5) * 2 * amount;
            int a = qAlpha(line[x]);
            auto ch = [&](int v) { return std::clamp(int(v * f), 0, a); };
            line[x] = qRgba(ch(qRed(line[x])), ch(qGreen(line[x])), ch(qBlue(line[x])), a);
        }
    }
}

void vignette(QImage& img, double strength)
{
    int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // dx and dy run from -1 to 1, measured at pixel centres. Half their squared sum
            // reaches 1 at the corners. With strength 0.5 a corner gets f = 1 - 0.8 = 0.2, while
            // the centre keeps f = 1.
            double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
            double f = 1 - strength * std::pow(std::min(1.0, (dx * dx + dy * dy) / 2), 1.2) * 1.6;
            f = std::clamp(f, 0.0, 1.0);
            // Alpha is kept, and scaling colour channels down cannot push them past alpha.
            line[x] = qRgba(int(qRed(line[x]) * f), int(qGreen(line[x]) * f), int(qBlue(line[x]) * f), qAlpha(line[x]));
        }
    }
}

QFont titleFont(int pixelSize, bool bold)
{
    QFont f("URW Bookman");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Gives 2*points vertices spaced π/points apart, alternating r1 on even steps and r2 on odd ones.
// The -π/2 places the first vertex straight up when rot is 0.
QPainterPath starPath(QPointF c, double r1, double r2, int points, double rot)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        double a = rot + M_PI * i / points - M_PI / 2;
        double r = (i % 2) ? r2 : r1;
        QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void fillTextured(QPainter& p, const QPainterPath& path, const QImage& tex, double light)
{
    p.save();
    // The clip is intersected with any existing clip, and save/restore removes it afterwards.
    p.setClipPath(path, Qt::IntersectClip);
    QRectF br = path.boundingRect();
    // Tiles start at the multiple of the texture size at or before the bounds, so every path shows
    // one continuous pattern. For example, a texture 64 wide and a left edge at 100 start at 64.
    for (double y = std::floor(br.top() / tex.height()) * tex.height(); y < br.bottom(); y += tex.height())
        for (double x = std::floor(br.left() / tex.width()) * tex.width(); x < br.right(); x += tex.width())
            p.drawImage(QPointF(x, y), tex);
    // Light from the upper left, shadow toward the lower right.
    QLinearGradient g(br.topLeft(), br.bottomRight());
    g.setColorAt(0, QColor(255, 230, 190, int(50 * light)));
    g.setColorAt(0.5, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, int(120 * light)));
    p.fillRect(br, g);
    p.restore();
}

void groundShadow(QPainter& p, QPointF c, double rx, double ry)
{
    // A unit gradient scaled by rx and ry gives an elliptical shadow, dark at the centre and clear
    // at the rim.
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, QColor(0, 0, 0, 150));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.translate(c);
    p.scale(rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1, 1);
    p.restore();
}

void glow(QPainter& p, QPointF c, double r, QColor col)
{
    QRadialGradient g(c, r);
    g.setColorAt(0, col);
    // Alpha halves by 35 % of the radius and reaches zero at the edge.
    g.setColorAt(0.35, withAlpha(col, col.alpha() / 2));
    g.setColorAt(1, withAlpha(col, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.restore();
}

void frame(QPainter& p, const QRectF& r, double width, QColor base)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, shade(base, 1.45));
    g.setColorAt(0.5, base);
    g.setColorAt(1, shade(base, 0.55));
    p.setPen(QPen(QBrush(g), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // A stroke is centred on its path, so insetting by half the width keeps the bevel inside r. It
    // runs light at the top left (1.45) and dark at the bottom right (0.55).
    p.drawRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    p.setPen(QPen(shade(base, 0.35), std::max(1.0, width / 5)));
    // A dark inner line, at least 1 px wide, edges the inside of the bevel.
    p.drawRect(r.adjusted(width, width, -width, -width));
    p.restore();
}

} // namespace pack::media
