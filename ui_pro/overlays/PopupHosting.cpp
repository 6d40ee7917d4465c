#include "PopupHosting.h"

namespace quarnwell::ui_pro::overlays
{

void moveToHost (juce::Component& popup, juce::Component& host)
{
    if (popup.getParentComponent() == &host)
        return;

    if (auto* oldParent = popup.getParentComponent())
        oldParent->removeChildComponent (&popup);

    host.addAndMakeVisible (popup);
}

} // namespace quarnwell::ui_pro::overlays
