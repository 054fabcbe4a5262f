#pragma once
// The host's small main window, owner of the dictionary windows it opens.
#include "platform/forms/form.h"

namespace tevrin::host {

class TfmHostMain : public forms::TForm {
public:
    explicit TfmHostMain(core::TComponent* owner) : forms::TForm(owner)
    {
        SetName("fmHostMain");
        SetCaption("Tevrin");
        SetBounds(0, 0, 360, 240);
        SetPosition(forms::TPosition::poScreenCenter);
    }
};

} // namespace tevrin::host
