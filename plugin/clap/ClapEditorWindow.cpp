/*
 * Hosts the processor's editor as the only child of a component that the host's X11 window
 * parents, translating between the host's physical pixels and JUCE's logical size through
 * physicalScale. Sizes the host proposes pass through usableLogicalSize, which applies the
 * editor's aspect ratio and constrainer limits. The resizingEditor flag separates resizes this
 * window makes from ones the editor makes itself: only the latter are offered to the host through
 * requestResize.
 */
#include "plugin/clap/ClapEditorWindow.h"

#include <cmath>
#include <numeric>

namespace tamberlune::clap
{

ClapEditorWindow::ClapEditorWindow (juce::AudioProcessor& processor, ResizeRequest request)
    : requestResize (std::move (request))
{
    setOpaque (true);
    // A null editor leaves an empty window; setPhysicalSize, getResizeHints and attachToHostWindow
    // then refuse.
    editor.reset (processor.createEditorIfNeeded());

    if (editor != nullptr)
    {
        // The flag stops resized and childBoundsChanged from treating this first sizing as a user
        // resize.
        const juce::ScopedValueSetter<bool> guard (resizingEditor, true);
        addAndMakeVisible (*editor);
        editor->setTopLeftPosition (0, 0);
        setSize (editor->getWidth(), editor->getHeight());
    }
}

ClapEditorWindow::~ClapEditorWindow()
{
    if (editor != nullptr)
    {
        removeChildComponent (editor.get());
        editor.reset(); // the editor tells its processor on the way out
    }
}

bool ClapEditorWindow::attachToHostWindow (clap_xwnd parent)
{
    if (editor == nullptr || parent == 0)
        return false;

    setTopLeftPosition (0, 0);
    addToDesktop (0, reinterpret_cast<void*> (parent));
    // Success is judged by whether a native peer was created.
    return getPeer() != nullptr;
}

double ClapEditorWindow::physicalScale() const
{
    double scale = getDesktopScaleFactor();

    if (auto* peer = getPeer())
        scale *= peer->getPlatformScaleFactor();
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        scale *= display->scale;

    // A non-positive scale falls back to 1 so divisions by it stay finite.
    return scale > 0.0 ? scale : 1.0;
}

void ClapEditorWindow::getPhysicalSize (uint32_t& width, uint32_t& height) const
{
    const auto scale = physicalScale();
    // For example, 800 logical pixels at scale 1.5 are reported as 1200.
    width = (uint32_t) std::lround (getWidth() * scale);
    height = (uint32_t) std::lround (getHeight() * scale);
}

bool ClapEditorWindow::isResizable() const
{
    return editor != nullptr && editor->isResizable();
}

bool ClapEditorWindow::getResizeHints (clap_gui_resize_hints_t& hints) const
{
    if (editor == nullptr)
        return false;

    hints = {};
    hints.can_resize_horizontally = hints.can_resize_vertically = isResizable();

    if (auto* constrainer = editor->getConstrainer())
    {
        const auto ratio = constrainer->getFixedAspectRatio();

        if (ratio > 0.0 && hints.can_resize_horizontally)
        {
            // Prefer the editor's own size when it shows the ratio exactly.
            auto w = editor->getWidth(), h = editor->getHeight();

            // With ratio 1.6 and an 800 by 500 editor, gcd 100 gives 8:5; a ratio of 16/9 not
            // shown by the editor becomes 17778:10000, reduced to 8889:5000.
            if (h <= 0 || std::abs ((double) w / h - ratio) > 1.0e-3)
            {
                w = (int) std::lround (ratio * 10000.0);
                h = 10000;
            }

            const auto divisor = std::gcd (w, h);
            hints.preserve_aspect_ratio = true;
            hints.aspect_ratio_width = (uint32_t) (w / divisor);
            hints.aspect_ratio_height = (uint32_t) (h / divisor);
        }
    }

    return true;
}

juce::Rectangle<int> ClapEditorWindow::usableLogicalSize (int width, int height) const
{
    // Sizes below 1 are raised to 1, so the ratio test below never divides by zero.
    juce::Rectangle<int> bounds (0, 0, juce::jmax (1, width), juce::jmax (1, height));

    if (editor == nullptr || ! editor->isResizable())
        return getLocalBounds();

    if (auto* constrainer = editor->getConstrainer())
    {
        const auto ratio = constrainer->getFixedAspectRatio();

        if (ratio > 0.0)
        {
            // Largest size of that ratio inside the given one.
            if ((double) bounds.getWidth() / bounds.getHeight() > ratio)
                bounds.setWidth ((int) std::lround (bounds.getHeight() * ratio));
            else
                bounds.setHeight ((int) std::lround (bounds.getWidth() / ratio));
        }

        // The constrainer then applies the editor's limits, moving only the bottom and right edges
        // so the origin stays put.
        constrainer->checkBounds (bounds, bounds, {}, false, false, true, true);
    }

    return bounds.withZeroOrigin();
}

void ClapEditorWindow::adjustPhysicalSize (uint32_t& width, uint32_t& height) const
{
    const auto scale = physicalScale();
    // Flooring keeps the answer inside the proposed size; setPhysicalSize, applying a size already
    // chosen, rounds instead.
    const auto usable = usableLogicalSize ((int) std::floor (width / scale), (int) std::floor (height / scale));
    width = (uint32_t) std::lround (usable.getWidth() * scale);
    height = (uint32_t) std::lround (usable.getHeight() * scale);
}

bool ClapEditorWindow::setPhysicalSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr)
        return false;

    const auto scale = physicalScale();
    const auto usable = usableLogicalSize ((int) std::lround (width / scale), (int) std::lround (height / scale));
    setSize (usable.getWidth(), usable.getHeight());
    return true;
}

void ClapEditorWindow::resized()
{
    if (editor != nullptr && ! resizingEditor)
    {
        const juce::ScopedValueSetter<bool> guard (resizingEditor, true);
        editor->setBounds (getLocalBounds());
    }
}

void ClapEditorWindow::childBoundsChanged (juce::Component* child)
{
    if (child != editor.get() || resizingEditor)
        return;

    const auto previous = getLocalBounds();
    const auto wanted = editor->getLocalBounds();

    if (wanted == previous)
        return;

    const auto scale = physicalScale();
    // The host is asked in physical pixels; if it refuses, or no request function was given, the
    // editor is put back to the previous size.
    const auto accepted = requestResize != nullptr
                          && requestResize ((uint32_t) std::lround (wanted.getWidth() * scale),
                                            (uint32_t) std::lround (wanted.getHeight() * scale));

    const juce::ScopedValueSetter<bool> guard (resizingEditor, true);

    if (accepted)
        setSize (wanted.getWidth(), wanted.getHeight());
    else
        editor->setBounds (previous);
}

} // namespace tamberlune::clap
