#include "image_list.h"

#include <vector>

#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonvalue.h>
#include <QtGui/qbitmap.h>
#include <QtGui/qpixmap.h>

#include "layout.h"
#include "layout_values.h"
#include "platform/core/exception.h"
#include "registration.h"

namespace tevrin::forms {

struct TImageList::Images {
    // The images as loaded, and as shown at the list's current size.
    std::vector<QPixmap> originals;
    std::vector<QPixmap> shown;
    std::vector<std::pair<const void*, std::function<void()>>> listeners;
};

namespace {

QPixmap AtSize(const QPixmap& image, int width, int height)
{
    if (image.width() == width && image.height() == height)
        return image;
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TImageList::TImageList(core::TComponent* owner)
    : core::TComponent(owner), images_(std::make_unique<Images>())
{
}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int w)
{
    if (w <= 0)
        throw core::EInvalidOperation("An image list's width must be positive, not " + std::to_string(w));
    width_ = w;
    for (size_t i = 0; i < images_->originals.size(); ++i)
        images_->shown[i] = AtSize(images_->originals[i], width_, height_);
    Changed();
}

void TImageList::SetHeight(int h)
{
    if (h <= 0)
        throw core::EInvalidOperation("An image list's height must be positive, not " + std::to_string(h));
    height_ = h;
    for (size_t i = 0; i < images_->originals.size(); ++i)
        images_->shown[i] = AtSize(images_->originals[i], width_, height_);
    Changed();
}

int TImageList::Count() const
{
    return static_cast<int>(images_->originals.size());
}

int TImageList::AddFromResource(const std::string& image_path, const std::string& mask_path)
{
    QPixmap image(QString::fromStdString(image_path));
    if (image.isNull())
        throw core::EInvalidOperation("The image " + image_path + " cannot be loaded");
    if (!mask_path.empty()) {
        QBitmap mask(QString::fromStdString(mask_path));
        if (mask.isNull())
            throw core::EInvalidOperation("The image mask " + mask_path + " cannot be loaded");
        if (mask.size() != image.size())
            throw core::EInvalidOperation("The image mask " + mask_path + " is not the size of " + image_path);
        image.setMask(mask);
    }
    images_->originals.push_back(image);
    images_->shown.push_back(AtSize(image, width_, height_));
    Changed();
    return Count() - 1;
}

const QPixmap& TImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        throw core::EInvalidOperation("Image index " + std::to_string(index) + " is outside the image list (" +
                                      std::to_string(Count()) + " images)");
    return images_->shown[static_cast<size_t>(index)];
}

void TImageList::AddChangeListener(const void* listener, std::function<void()> changed)
{
    RemoveChangeListener(listener);
    images_->listeners.emplace_back(listener, std::move(changed));
}

void TImageList::RemoveChangeListener(const void* listener)
{
    std::erase_if(images_->listeners, [listener](const auto& entry) { return entry.first == listener; });
}

void TImageList::Changed()
{
    // A listener may leave while it is told.
    const auto listeners = images_->listeners;
    for (const auto& entry : listeners)
        entry.second();
}

void RegisterImageList(ClassRegistry& registry)
{
    using namespace layout_values;
    ComponentClass cls;
    cls.name = "TImageList";
    cls.create = [](core::TComponent* owner) -> core::TComponent* { return new TImageList(owner); };
    cls.properties["Width"] = Int(&TImageList::SetWidth);
    cls.properties["Height"] = Int(&TImageList::SetHeight);
    // The images' resource paths, added in this order.
    cls.properties["Images"] = [](core::TComponent& c, const QJsonValue& v, LoadContext&) {
        if (!v.isArray())
            throw core::EInvalidOperation("an array of image resource paths is expected");
        for (const QJsonValue& path : v.toArray())
            As<TImageList>(c).AddFromResource(ToString(path));
    };
    registry.Register(std::move(cls));
}

} // namespace tevrin::forms
