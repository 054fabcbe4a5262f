#pragma once
// A list of same-sized images with transparency masks.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"

class QPixmap;

namespace tevrin::forms {

class ClassRegistry;

class TImageList : public core::TComponent {
public:
    explicit TImageList(core::TComponent* owner);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Every image is shown at this size; changing it rescales the images already added.
    void SetWidth(int w);
    void SetHeight(int h);
    int Count() const;
    // Adds an image from a resource path (a PNG or XPM with transparency, or an image plus
    // a 1-bit mask image: the mask's black pixels are opaque). Gives its index.
    int AddFromResource(const std::string& image_path, const std::string& mask_path = {});
    // The image at the list's size; an index outside the list is an EInvalidOperation.
    const QPixmap& Image(int index) const;

    // Controls that show the images hear of every change (a new size, an image added).
    void AddChangeListener(const void* listener, std::function<void()> changed);
    void RemoveChangeListener(const void* listener);

protected:
    ~TImageList() override;

private:
    void Changed();
    struct Images;
    int width_ = 16;
    int height_ = 16;
    std::unique_ptr<Images> images_;
};

} // namespace tevrin::forms
