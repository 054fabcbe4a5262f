#pragma once
// A list of same-sized images with transparency masks.
#include <memory>
#include <string>

#include "platform/core/component.h"

class QPixmap;

namespace tevrin::forms {

class TImageList : public core::TComponent {
public:
    explicit TImageList(core::TComponent* owner);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int w) { width_ = w; }
    void SetHeight(int h) { height_ = h; }
    int Count() const;
    // Adds an image from a resource path (a PNG with alpha, or an image plus a 1-bit mask
    // image: the mask's black pixels are opaque). Gives its index.
    int AddFromResource(const std::string& image_path, const std::string& mask_path = {});
    const QPixmap& Image(int index) const;

protected:
    ~TImageList() override;

private:
    struct Images;
    int width_ = 16;
    int height_ = 16;
    std::unique_ptr<Images> images_;
};

} // namespace tevrin::forms
