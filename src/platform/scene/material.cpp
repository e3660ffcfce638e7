/*
 * Keeps each material's texture either as decoded pixels or as a shared ImageSource whose kept
 * file bytes image() decodes again on demand and releasePixels() drops. Every setImage bumps
 * imageVersion_ and records it as wholeImageVersion_; setImagePart bumps it and logs the changed
 * rectangle, so changedSince can tell an older copy which rectangles to refresh. The library
 * indexes the first material of each name and shares one ImageSource per path while its bytes
 * match; slots cache their lookup per library revision.
 */
#include "platform/scene/material.h"
#include "platform/scene/imagefile.h"

#include <atomic>
#include <cstring>

namespace mf::scene {

namespace {
// Image sources draw their ids from this same counter, so a source id never equals a material's.
std::atomic<quint64> nextMaterialId{1};

} // namespace

Material::Material(const QString& name) : name_(name), id_(nextMaterialId++) {}

const QImage& Material::image() const
{
    if (image_.isNull() && source_) {
        try {
            // On failure image_ stays null and is returned as such; the next call tries to decode
            // again.
            image_ = decodeKeptFile(source_->path, source_->file);
        } catch (const std::exception&) {
            // Decoded once already: only memory can fail here. Nothing shows.
        }
    }
    return image_;
}

void Material::releasePixels() const
{
    // Only a picture kept as file bytes can be rebuilt later; a plain image keeps its pixels.
    if (source_)
        image_ = QImage();
}

void Material::setImage(std::shared_ptr<const ImageSource> source)
{
    image_ = QImage();
    source_ = std::move(source);
    ++imageVersion_;
    wholeImageVersion_ = imageVersion_;
    parts_.clear();
    // Opacity comes from the check made when the file was read, so no decode is needed here.
    imageOpaque_ = source_ ? source_->opaque : true;
}

void Material::setImage(const QImage& image)
{
    source_.reset();
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888);
    ++imageVersion_;
    wholeImageVersion_ = imageVersion_;
    parts_.clear();
    imageOpaque_ = !image.hasAlphaChannel() || scene::imageOpaque(image_);
}

void Material::setImagePart(const QPoint& at, const QImage& part)
{
    // image() decodes a file-backed picture first so its pixels can be edited; a part wholly
    // outside the image changes nothing.
    const QRect rect = QRect(at, part.size()).intersected(image().rect());
    if (rect.isEmpty())
        return;
    // Changed in parts, the picture is no longer its file's: the pixels stay.
    source_.reset();
    const QImage src = part.convertToFormat(QImage::Format_RGBA8888);
    // Where clipping cut the part's left or top, copying starts inside it: a part at x -3 clipped
    // to 0 starts at its column 3.
    const int dx = rect.x() - at.x(), dy = rect.y() - at.y();
    const size_t rowBytes = size_t(rect.width()) * 4;
    bool opaque = true;
    for (int y = 0; y < rect.height(); ++y) {
        const uchar* from = src.constScanLine(dy + y) + size_t(dx) * 4;
        std::memcpy(image_.scanLine(rect.y() + y) + size_t(rect.x()) * 4, from, rowBytes);
        // Reads every fourth byte, the alpha of each copied pixel.
        for (size_t i = 3; opaque && i < rowBytes; i += 4)
            opaque = from[i] == 255;
    }
    // An opaque part cannot tell whether the rest became opaque: stay blended.
    if (!opaque)
        imageOpaque_ = false;
    ++imageVersion_;
    parts_.push_back({imageVersion_, rect});
    // Enough for a few frames behind; an older copy takes the whole image.
    if (parts_.size() > 64)
        parts_.pop_front();
}

bool Material::changedSince(quint64 version, std::vector<QRect>& rects) const
{
    rects.clear();
    // With the last setImage at 5 and parts at 6, 7, 8: version 6 gets the rectangles of 7 and 8,
    // version 8 gets none and true, version 4 gets false.
    if (version < wholeImageVersion_ || version > imageVersion_)
        return false;
    if (version == imageVersion_)
        return true;
    // If the oldest kept part is newer than version + 1, a change in between was dropped, so the
    // whole image must be taken.
    if (parts_.empty() || parts_.front().version > version + 1)
        return false;
    for (const Part& p : parts_)
        if (p.version > version)
            rects.push_back(p.rect);
    return true;
}

Material& MaterialLibrary::append(std::shared_ptr<Material> m)
{
    const int index = int(items_.size());
    items_.push_back(std::move(m));
    Material& added = *items_.back();
    // Only a new name can change what find returns, so a duplicate leaves the revision alone.
    if (!firstByName_.contains(added.name())) {
        firstByName_.insert(added.name(), index);
        ++revision_;
    }
    return added;
}

Material& MaterialLibrary::add(const QString& name, const QString& imageFile)
{
    ImageInfo file = readImageInfo(imageFile); // throws before anything is added
    // The existing source is reused only while some material still holds it and its kept bytes
    // equal those just read; otherwise a new one with a fresh id replaces it.
    std::shared_ptr<const ImageSource> source = sources_.value(imageFile).lock();
    if (!source || source->file != file.file) {
        auto s = std::make_shared<ImageSource>();
        s->path = imageFile;
        s->size = file.size;
        s->opaque = file.opaque;
        s->file = std::move(file.file);
        s->id = nextMaterialId++;
        source = s;
        sources_.insert(imageFile, source);
    }
    auto m = std::make_shared<Material>(name);
    m->setImage(std::move(source));
    return append(std::move(m));
}

Material& MaterialLibrary::add(const QString& name, const QImage& image)
{
    auto m = std::make_shared<Material>(name);
    m->setImage(image);
    return append(std::move(m));
}

Material& MaterialLibrary::addEmpty(const QString& name)
{
    auto m = std::make_shared<Material>(name);
    m->textureEnabled = false;
    return append(std::move(m));
}

Material* MaterialLibrary::find(const QString& name)
{
    auto it = firstByName_.constFind(name);
    // The stored index stays valid because materials are only appended, and clear empties both
    // containers together.
    return it == firstByName_.cend() ? nullptr : items_[size_t(*it)].get();
}

const Material* MaterialLibrary::find(const QString& name) const
{
    auto it = firstByName_.constFind(name);
    return it == firstByName_.cend() ? nullptr : items_[size_t(*it)].get();
}

std::shared_ptr<Material> MaterialLibrary::findShared(const QString& name) const
{
    auto it = firstByName_.constFind(name);
    return it == firstByName_.cend() ? nullptr : items_[size_t(*it)];
}

void MaterialLibrary::clear()
{
    items_.clear();
    sources_.clear();
    firstByName_.clear();
    // Bumping the revision makes every slot look its name up again.
    ++revision_;
}

void MaterialSlot::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    // Clearing the cached library forces the next resolve to look up the new name even at an
    // unchanged revision.
    cachedLib_ = nullptr;
}

const Material* MaterialSlot::resolve(const MaterialLibrary& lib) const
{
    if (own_)
        return own_.get();
    // A cached result, including nullptr, holds only for the same library at the same revision.
    if (cachedLib_ != &lib || cachedRevision_ != lib.revision()) {
        cached_ = lib.find(name_);
        cachedLib_ = &lib;
        cachedRevision_ = lib.revision();
    }
    return cached_;
}

} // namespace mf::scene
