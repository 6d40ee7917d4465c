// Every text of the editor is drawn in the typeface compiled into the module:
// no font is looked up among the system's (which scans every font file the
// first time, and draws differently from one machine to the next).
#include "tests/editor/ContentTestSupport.h"
#include "ui_pro/style/FontFactory.h"

#include <vector>

using Editor = TamberluneAudioProcessorEditor;
using Tab = Editor::CurveView::Tab;

namespace
{
/** Answers JUCE's look-up of every font that names no typeface of its own,
    and writes down which ones were asked for. */
class SystemFontRecorder : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        asked.addIfNotAlreadyThere (font.toString());
        return quarnwell::ui_pro::style::bundledTypeface();
    }

    juce::StringArray asked;
};

class EditorTypeface : public tamberlune::testing::EditorContent
{
protected:
    EditorTypeface()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&recorder);
        juce::Typeface::clearTypefaceCache(); // nothing looked up before counts
    }

    ~EditorTypeface() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    void paintAll()
    {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
    }

    SystemFontRecorder recorder;
};
} // namespace

TEST_F (EditorTypeface, NoTextOfTheEditorAsksForASystemFont)
{
    struct Case
    {
        const char* name;
        int width, height;
        bool link;
        Tab tab;
    };
    const std::vector<Case> cases {
        { "design size, linked, spectrum", 1672, 868, true, Tab::Spectrum },
        { "half size, two lanes, THD", 836, 434, false, Tab::Thd },
        { "double size, two lanes, spectrum", 3344, 1736, false, Tab::Spectrum },
    };

    processSine (8);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setPlain ("link", c.link ? 1.0f : 0.0f);
        editor.setSize (c.width, c.height);
        for (int lane = 0; lane < 2; ++lane)
            editor.getCurveView (lane).setTab (c.tab);
        editor.timerCallback();
        paintAll();
    }
    editor.openSupportPanel();
    paintAll();

    EXPECT_TRUE (recorder.asked.isEmpty()) << recorder.asked.joinIntoString (", ");
}
