#pragma once
// Materials: a texture image decoded on the CPU plus the colours that light it.
// The library finds materials by name; the first of equal names wins. Nothing
// here touches OpenGL: the renderer uploads images lazily, by material identity
// and image version.
#include "platform/scene/imagefile.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <deque>
#include <memory>
#include <vector>

namespace mf::scene {

enum class TextureMode { Modulate, Replace, Blend, Decal };

// A picture file as the library keeps it once decoded and checked: its bytes,
// which are decoded again only when the pixels are asked for (the renderer's
// upload). Materials of the same file share one, and one texture.
struct ImageSource {
    QString path;
    KeptFile file;
    QSize size;
    bool opaque = true;
    quint64 id = 0; // unique for the run, never a material's id
};

class Material : public std::enable_shared_from_this<Material> {
public:
    explicit Material(const QString& name = QString());

    const QString& name() const { return name_; }
    quint64 id() const { return id_; } // unique for the run, never reused

    // The texture. The image is kept as RGBA8888 with its first row at the top.
    // Every change bumps the version so the renderer re-uploads it. A picture
    // from a file is decoded again from the file's bytes when asked for.
    const QImage& image() const;
    bool hasImage() const { return source_ || !image_.isNull(); }
    // The picture of a file whose pixels image() would decode now.
    bool pixelsPending() const { return source_ && image_.isNull(); }
    void setImage(const QImage& image);
    // The picture of a file, kept as its bytes (the decoded `image` is let go).
    void setImage(std::shared_ptr<const ImageSource> source);
    const std::shared_ptr<const ImageSource>& imageSource() const { return source_; }
    // Lets go of the pixels of a picture kept as its file's bytes (once on the
    // GPU); a later image() decodes them again.
    void releasePixels() const;
    quint64 imageVersion() const { return imageVersion_; }
    // Writes `part` into the image with its top-left at `at` (clipped to the
    // image; the size stays). The changed rectangle is kept with the new
    // version, so a copy that is only a few parts behind can take just those.
    void setImagePart(const QPoint& at, const QImage& part);
    // The rectangles changed after `version`, oldest first, when the image
    // has only been changed in parts since then (and they are all still
    // known); false when the whole image has to be taken again.
    bool changedSince(quint64 version, std::vector<QRect>& rects) const;
    // Every pixel of the image has alpha 255 (lets the renderer skip blending).
    bool imageOpaque() const { return imageOpaque_; }
    bool textureEnabled = true;

    // "Transparency": blend by the image's own alpha (pixels of alpha 0 are
    // dropped and write no depth).
    bool blended = true;
    TextureMode mode = TextureMode::Modulate;

    // Front colours, RGB 0..1; alpha lives in diffuse.w.
    QVector3D emission{0.0f, 0.0f, 0.0f};
    QVector3D ambient{0.2f, 0.2f, 0.2f};
    QVector4D diffuse{0.8f, 0.8f, 0.8f, 1.0f};

    void setEmission(float level) { emission = QVector3D(level, level, level); }
    float alpha() const { return diffuse.w(); }
    void setAlpha(float a) { diffuse.setW(a); }

private:
    QString name_;
    quint64 id_;
    mutable QImage image_;
    std::shared_ptr<const ImageSource> source_;
    quint64 imageVersion_ = 0;
    quint64 wholeImageVersion_ = 0; // the version setImage last made
    bool imageOpaque_ = true;
    struct Part {
        quint64 version;
        QRect rect;
    };
    std::deque<Part> parts_; // since wholeImageVersion_, the latest few
};

class MaterialLibrary {
public:
    // Appends a material, also under a name that is already there. The image is
    // decoded now (decodeImageFile); a file that cannot be read throws a
    // GameError naming it. The returned material lives as long as the library.
    Material& add(const QString& name, const QString& imageFile);
    Material& add(const QString& name, const QImage& image);
    Material& addEmpty(const QString& name); // no texture

    // The first material of that name, or nullptr.
    Material* find(const QString& name);
    const Material* find(const QString& name) const;
    std::shared_ptr<Material> findShared(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }

    int count() const { return int(items_.size()); }
    Material& at(int i) { return *items_[size_t(i)]; }
    void clear();
    // Grows on every change that can alter what a name finds.
    quint64 revision() const { return revision_; }

private:
    Material& append(std::shared_ptr<Material> m);
    std::vector<std::shared_ptr<Material>> items_;
    QHash<QString, int> firstByName_;
    QHash<QString, std::weak_ptr<const ImageSource>> sources_; // by path
    quint64 revision_ = 1;
};

// What an object names: a library material by name, or a material of its own
// (the teleport glow, the minimap). Resolution is cached per library revision.
class MaterialSlot {
public:
    const QString& name() const { return name_; }
    void setName(const QString& name);
    const std::shared_ptr<Material>& own() const { return own_; }
    void setOwn(std::shared_ptr<Material> m) { own_ = std::move(m); }
    // Own material if any, else the library's by name; nullptr draws nothing.
    const Material* resolve(const MaterialLibrary& lib) const;

private:
    QString name_;
    std::shared_ptr<Material> own_;
    mutable const Material* cached_ = nullptr;
    mutable quint64 cachedRevision_ = 0;
    mutable const MaterialLibrary* cachedLib_ = nullptr;
};

} // namespace mf::scene
