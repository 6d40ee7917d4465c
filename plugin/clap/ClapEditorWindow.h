#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <clap/ext/gui.h>

#include <functional>
#include <memory>

namespace tamberlune::clap
{

/** The processor's editor inside a window embedded in the host's X11 window.
    Sizes towards the host are physical pixels; the editor's resize limits
    and aspect ratio decide which sizes are usable. When the editor resizes
    itself, the host is asked to follow; a refused request puts the editor
    back. [main-thread] throughout. */
class ClapEditorWindow final : public juce::Component
{
public:
    /** Asked with a physical size; true when the host accepts it. */
    using ResizeRequest = std::function<bool (uint32_t width, uint32_t height)>;

    ClapEditorWindow (juce::AudioProcessor& processor, ResizeRequest requestResize);
    ~ClapEditorWindow() override;

    bool hasEditor() const noexcept { return editor != nullptr; }

    bool attachToHostWindow (clap_xwnd parent);

    void getPhysicalSize (uint32_t& width, uint32_t& height) const;
    bool isResizable() const;
    bool getResizeHints (clap_gui_resize_hints_t& hints) const;

    /** The closest usable size that fits in the given one. */
    void adjustPhysicalSize (uint32_t& width, uint32_t& height) const;
    bool setPhysicalSize (uint32_t width, uint32_t height);

private:
    double physicalScale() const;
    juce::Rectangle<int> usableLogicalSize (int width, int height) const;

    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    ResizeRequest requestResize;
    bool resizingEditor = false;
};

} // namespace tamberlune::clap
