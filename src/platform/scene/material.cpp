#include "platform/scene/material.h"
#include "platform/scene/imagefile.h"

#include <atomic>

namespace mf::scene {

namespace {
std::atomic<quint64> nextMaterialId{1};
}

Material::Material(const QString& name) : name_(name), id_(nextMaterialId++) {}

void Material::setImage(const QImage& image)
{
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888);
    ++imageVersion_;
    imageOpaque_ = true;
    const bool mayHaveAlpha = !image.isNull() && image.hasAlphaChannel();
    for (int y = 0; mayHaveAlpha && y < image_.height() && imageOpaque_; ++y) {
        const uchar* row = image_.constScanLine(y);
        for (int x = 0; x < image_.width(); ++x)
            if (row[4 * x + 3] != 255) {
                imageOpaque_ = false;
                break;
            }
    }
}

Material& MaterialLibrary::append(std::shared_ptr<Material> m)
{
    const int index = int(items_.size());
    items_.push_back(std::move(m));
    Material& added = *items_.back();
    if (!firstByName_.contains(added.name())) {
        firstByName_.insert(added.name(), index);
        ++revision_;
    }
    return added;
}

Material& MaterialLibrary::add(const QString& name, const QString& imageFile)
{
    QImage image = decodeImageFile(imageFile); // throws before anything is added
    return add(name, image);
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
    firstByName_.clear();
    ++revision_;
}

void MaterialSlot::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    cachedLib_ = nullptr;
}

const Material* MaterialSlot::resolve(const MaterialLibrary& lib) const
{
    if (own_)
        return own_.get();
    if (cachedLib_ != &lib || cachedRevision_ != lib.revision()) {
        cached_ = lib.find(name_);
        cachedLib_ = &lib;
        cachedRevision_ = lib.revision();
    }
    return cached_;
}

} // namespace mf::scene
