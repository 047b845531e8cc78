// The font combo buttons and the one font list they share: which reported
// fonts enter it (duplicates, printer faces, vertical faces under
// double-byte support, pitch filters), combos of different type masks on
// one list, the list's life with the combos, and loading from an archive.
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/Seam.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPToolbarFontCombo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tests with several independent combos add 1 or 2 to this id. The click test gives the same id to
// combos on two toolbars, since there the second must follow the first.
const UINT kFontCommand = 0x7300;

// The screen: "Arial" reported for two character sets, a vertical face, a
// raster font, a Macintosh font; the printer: "Arial" again and a face of
// its own.  Both report the fonts of the character set asked for, all of
// them for DEFAULT_CHARSET, as the system does.
void Report(BYTE nCharSet, const std::vector<CZUDPFontDesc>& installed, std::vector<CZUDPFontDesc>& fonts)
{
    for (const CZUDPFontDesc& font : installed) {
        // GREEK_CHARSET lets through one of the screen's six fonts and neither of the printer's
        // two. Matches are appended in table order, and the tests on a face's first report depend
        // on that order.
        if (nCharSet == DEFAULT_CHARSET || font.charSet == nCharSet)
            fonts.push_back(font);
    }
}

void ScreenFonts(BYTE nCharSet, std::vector<CZUDPFontDesc>& fonts)
{
    // The Western "Arial" must stay ahead of the Greek one, because the tests expect the ANSI
    // description for a face listed under any character set. "Chicago" is in none of the expected
    // lists, so each exact comparison also checks that it is left out.
    Report(nCharSet,
           {{"Arial", "Western", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE},
            {"Arial", "Greek", GREEK_CHARSET, VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE},
            {"@MS Mincho", "Japanese", SHIFTJIS_CHARSET, FIXED_PITCH | FF_ROMAN, TRUETYPE_FONTTYPE},
            {"Fixedsys", "Western", ANSI_CHARSET, FIXED_PITCH | FF_MODERN, RASTER_FONTTYPE},
            {"Chicago", "Western", 77, VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE},
            {"Courier New", "Western", ANSI_CHARSET, FIXED_PITCH | FF_MODERN, TRUETYPE_FONTTYPE}},
           fonts);
}

void PrinterFonts(BYTE nCharSet, std::vector<CZUDPFontDesc>& fonts)
{
    // DEVICE_FONTTYPE tells this "Arial" from the screen's TrueType one. The empty script of
    // "Printer Gothic" is why its full name is expected without parentheses.
    Report(nCharSet,
           {{"Arial", "Western", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, DEVICE_FONTTYPE},
            {"Printer Gothic", "", ANSI_CHARSET, FIXED_PITCH | FF_MODERN, DEVICE_FONTTYPE}},
           fonts);
}

// Names come out in index order, so comparing the result checks the sorting as well as the
// content; a combo without fonts gives an empty vector.
std::vector<std::string> Items(const CZUDPToolbarComboBoxButton& combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); i++)
        items.push_back(combo.GetItemText(i));
    return items;
}

// The font list is global and lives as long as some combo does, so the fixture checks that no
// combo exists before a test and that the list is empty after it. Otherwise one test's fonts could
// carry over into the next.
class FontComboButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, CZUDPToolbarFontCombo::GetInstanceCount());
        m_seams.Replace(g_commandBarsSeams.installedFonts, ScreenFonts);
        m_seams.Replace(g_commandBarsSeams.printerFonts, PrinterFonts);
        // The flag is read at each call, not copied here, so a test can still set m_dbcs after
        // SetUp, provided it does so before it makes its first combo.
        m_seams.Replace(g_commandBarsSeams.dbcsEnabled, [this]() -> BOOL { return m_dbcs; });
    }
    // Combos that are locals of the test body are already destroyed when this runs.
    void TearDown() override { EXPECT_TRUE(g_toolbarFontList.IsEmpty()) << "the last combo empties the list"; }

    BOOL m_dbcs = FALSE;
    // Declared after m_dbcs and so destroyed before it, as one replacement reads that flag through
    // this fixture.
    ScopedSeams m_seams;
};

TEST_F(FontComboButtonTest, OneEntryPerFaceInNameOrderWithTheScreensDescription)
{
    m_dbcs = TRUE;
    CZUDPToolbarFontCombo combo(kFontCommand, -1);
    // Eight reports shrink to four entries: the three "Arial" reports become one, and "@MS Mincho"
    // and "Chicago" drop out.
    EXPECT_EQ((std::vector<std::string>{"Arial", "Courier New", "Fixedsys", "Printer Gothic"}), Items(combo));
    const CZUDPFontDesc* pArial = combo.GetFontDesc(0);
    ASSERT_NE(nullptr, pArial);
    EXPECT_EQ(ANSI_CHARSET, pArial->charSet) << "the first report";
    EXPECT_EQ(TRUETYPE_FONTTYPE, pArial->fontType) << "the screen's, not the printer's";
    EXPECT_EQ(CString("Arial (Western)"), pArial->GetFullName());
    EXPECT_EQ(CString("Printer Gothic"), combo.GetFontDesc(3)->GetFullName());
}

TEST_F(FontComboButtonTest, VerticalFacesAreLeftOutOnlyWithDoubleByteSupport)
{
    struct Case {
        BOOL dbcs;
        bool listed;
    } cases[] = {{TRUE, false}, {FALSE, true}};
    // The combo dies at the end of each pass and the list empties with it, so the next pass
    // enumerates again under the new flag. A combo kept alive across passes would keep the old
    // list.
    for (const Case& c : cases) {
        m_dbcs = c.dbcs;
        CZUDPToolbarFontCombo combo(kFontCommand, -1);
        EXPECT_EQ(c.listed, combo.FindItem("@MS Mincho") >= 0) << "double-byte " << c.dbcs;
    }
}

TEST_F(FontComboButtonTest, TwoMasksShareOneListAndOutliveEachOther)
{
    // Held by pointer so that it can be destroyed in mid-test while the raster combo lives on.
    auto pTrueType = std::make_unique<CZUDPToolbarFontCombo>(kFontCommand, -1, TRUETYPE_FONTTYPE);
    CZUDPToolbarFontCombo raster(kFontCommand + 1, -1, RASTER_FONTTYPE);
    // The vertical face stays because m_dbcs is FALSE, and it comes first because '@' sorts before
    // 'A'. "Printer Gothic" is a device font, so neither mask admits it.
    EXPECT_EQ((std::vector<std::string>{"@MS Mincho", "Arial", "Courier New"}), Items(*pTrueType));
    EXPECT_EQ((std::vector<std::string>{"Fixedsys"}), Items(raster));
    EXPECT_EQ(2, CZUDPToolbarFontCombo::GetInstanceCount());
    const int nListed = g_toolbarFontList.GetCount();
    pTrueType.reset();
    // The other combo's item data still point into the list.
    EXPECT_EQ(nListed, g_toolbarFontList.GetCount());
    const CZUDPFontDesc* pDesc = raster.GetFontDesc(0);
    ASSERT_NE(nullptr, pDesc);
    EXPECT_EQ(CString("Fixedsys"), pDesc->faceName);
}

TEST_F(FontComboButtonTest, APitchFilterKeepsFontsSharingABit)
{
    // The mask 7 admits raster (1), device (2) and TrueType (4) fonts. The pitch test is on bits,
    // not equality: "@MS Mincho" has 0x11, which shares bit 1 with FIXED_PITCH, while "Arial" has
    // 0x22 and does not.
    CZUDPToolbarFontCombo fixed(kFontCommand, -1, 7, DEFAULT_CHARSET, CBS_DROPDOWN, 0, FIXED_PITCH);
    EXPECT_EQ((std::vector<std::string>{"@MS Mincho", "Courier New", "Fixedsys", "Printer Gothic"}), Items(fixed));
}

// Each combo filters by its own pitch, whichever combo filled the shared
// list: a filtered first combo leaves every font for an unfiltered one,
// and a filtered later combo lists only its own.
TEST_F(FontComboButtonTest, EachComboFiltersByItsOwnPitch)
{
    // The filtered combo is made first so that it fills the list; were its filter applied while
    // filling, "Arial" would be missing from the two combos below. All three must be alive
    // together to share one filling.
    CZUDPToolbarFontCombo fixed(kFontCommand, -1, 7, DEFAULT_CHARSET, CBS_DROPDOWN, 0, FIXED_PITCH);
    CZUDPToolbarFontCombo all(kFontCommand + 1, -1, 7);
    CZUDPToolbarFontCombo variable(kFontCommand + 2, -1, 7, DEFAULT_CHARSET, CBS_DROPDOWN, 0, VARIABLE_PITCH);
    EXPECT_EQ((std::vector<std::string>{"@MS Mincho", "Courier New", "Fixedsys", "Printer Gothic"}), Items(fixed));
    EXPECT_EQ((std::vector<std::string>{"@MS Mincho", "Arial", "Courier New", "Fixedsys", "Printer Gothic"}),
              Items(all));
    EXPECT_EQ(std::vector<std::string>{"Arial"}, Items(variable));
}

// Each combo lists the faces of its own character set and pitch, with the
// description of that character set, whichever combo filled the shared
// list first.
TEST_F(FontComboButtonTest, EachComboFiltersByItsOwnCharacterSetAndPitch)
{
    for (const bool bGreekFirst : {true, false}) {
        SCOPED_TRACE(bGreekFirst ? "Greek combo made first" : "Western combo made first");
        std::unique_ptr<CZUDPToolbarFontCombo> pGreek, pWestern;
        auto makeGreek = [&pGreek] {
            // Only the second "Arial" report is both Greek and of variable pitch.
            pGreek = std::make_unique<CZUDPToolbarFontCombo>(kFontCommand, -1, 7, GREEK_CHARSET, CBS_DROPDOWN, 0,
                                                            VARIABLE_PITCH);
        };
        auto makeWestern = [&pWestern] {
            // The ANSI set excludes "@MS Mincho" and the fixed pitch excludes "Arial", leaving
            // three faces, one of them the printer's.
            pWestern = std::make_unique<CZUDPToolbarFontCombo>(kFontCommand + 1, -1, 7, ANSI_CHARSET, CBS_DROPDOWN,
                                                              0, FIXED_PITCH);
        };
        if (bGreekFirst) {
            makeGreek();
            makeWestern();
        } else {
            makeWestern();
            makeGreek();
        }
        // Made after both narrow combos, yet it must list every face and describe "Arial" as
        // Western even when the Greek combo came first.
        CZUDPToolbarFontCombo any(kFontCommand + 2, -1);
        EXPECT_EQ(std::vector<std::string>{"Arial"}, Items(*pGreek));
        ASSERT_NE(nullptr, pGreek->GetFontDesc(0));
        EXPECT_EQ(GREEK_CHARSET, pGreek->GetFontDesc(0)->charSet);
        EXPECT_EQ((std::vector<std::string>{"Courier New", "Fixedsys", "Printer Gothic"}), Items(*pWestern));
        EXPECT_EQ((std::vector<std::string>{"@MS Mincho", "Arial", "Courier New", "Fixedsys", "Printer Gothic"}),
                  Items(any));
        // Index 1, because "@MS Mincho" takes index 0.
        ASSERT_NE(nullptr, any.GetFontDesc(1));
        EXPECT_EQ(ANSI_CHARSET, any.GetFontDesc(1)->charSet) << "a face's first report";
        EXPECT_EQ(TRUETYPE_FONTTYPE, any.GetFontDesc(1)->fontType) << "the screen's, not the printer's";
        // With these two gone, the unfiltered combo is the last one and empties the list as the
        // pass ends, so the second order starts from nothing.
        pGreek.reset();
        pWestern.reset();
    }
}

TEST_F(FontComboButtonTest, LoadingFromAnArchiveEnumeratesAndSelects)
{
    m_dbcs = TRUE;
    std::vector<BYTE> bytes;
    {
        // This mask and character set list "Arial", "Courier New" and "Printer Gothic", so index 1
        // is "Courier New". The enclosing block destroys the combo before the load, which would
        // otherwise find the list already filled.
        CZUDPToolbarFontCombo stored(kFontCommand, -1, TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, ANSI_CHARSET);
        ASSERT_TRUE(stored.SelectItem(1));
        CMemFile file(256);
        {
            CArchive ar(&file, CArchive::store);
            stored.Serialize(ar);
            // Closing flushes the archive's buffer into the file; the length read below would
            // otherwise miss bytes.
            ar.Close();
        }
        // Read before Detach, which gives up the buffer and leaves the file empty. The detached
        // memory comes from malloc, hence std::free.
        const UINT nBytes = UINT(file.GetLength());
        std::unique_ptr<BYTE, decltype(&std::free)> pBytes(file.Detach(), &std::free);
        bytes.assign(pBytes.get(), pBytes.get() + nBytes);
    }
    ASSERT_TRUE(g_toolbarFontList.IsEmpty());
    // Made without arguments, so the mask, character set and selection checked below can only come
    // from the archive.
    CZUDPToolbarFontCombo loaded;
    // The file reads directly from the vector's memory, so the vector must outlive it and stay
    // unchanged.
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_FALSE(g_toolbarFontList.IsEmpty()) << "the load enumerated the fonts";
    EXPECT_EQ(TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, loaded.fontTypes);
    EXPECT_EQ(ANSI_CHARSET, loaded.charSet);
    EXPECT_EQ(1, loaded.GetSelIndex());
    // Index -1 asks for the selected item, here the one at index 1.
    EXPECT_STREQ("Courier New", loaded.GetItemText(-1));
}

} // namespace

// A face chosen with the mouse in the font button's list on a toolbar, in
// the program's loop: the list drops at a click, and the click on a face selects it in the button and in its copy on
// another toolbar; the toolbar's owner hears the choice once.
TEST_F(FontComboButtonTest, AFaceClickedInTheDroppedListIsChosenAndReportedOnce)
{
    ToolbarStateGuard guard;
    CHostWnd host;
    ASSERT_TRUE(host.Make(CRect(0, 0, 600, 300)));
    CZUDPToolBar bar;
    CZUDPToolBar second;
    ASSERT_TRUE(MakeToolbar(bar, host, CSize(500, 40)));
    ASSERT_TRUE(MakeToolbar(second, host, CSize(500, 40)));
    second.SetWindowPos(nullptr, 0, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Neither button is deleted here: the toolbars own them after InsertButton, and TearDown's
    // check of the empty list relies on that.
    auto* pFirst = new CZUDPToolbarFontCombo(kFontCommand, -1, TRUETYPE_FONTTYPE, DEFAULT_CHARSET, CBS_DROPDOWNLIST, 150);
    auto* pSecond = new CZUDPToolbarFontCombo(kFontCommand, -1, TRUETYPE_FONTTYPE, DEFAULT_CHARSET, CBS_DROPDOWNLIST, 150);
    bar.InsertButton(pFirst);
    bar.PositionButtons();
    second.InsertButton(pSecond);
    second.PositionButtons();
    host.ShowWindow(SW_SHOWNA);
    ASSERT_NE(nullptr, pFirst->comboWnd);
    CComboBox& combo = *pFirst->comboWnd;
    ASSERT_EQ((std::vector<std::string>{"@MS Mincho", "Arial", "Courier New"}), Items(*pFirst));
    auto dropped = [&combo] { return combo.GetDroppedState() != FALSE; };

    trovtest::CScriptedApp app;
    const std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] {
            CRect rect;
            combo.GetClientRect(rect);
            // A CBS_DROPDOWNLIST combo has no edit field, so a click in the middle of it drops the
            // list.
            trovtest::PostPress(combo.m_hWnd, rect.CenterPoint());
            trovtest::PostRelease(combo.m_hWnd, rect.CenterPoint());
            app.NextWhen("the dropped list", dropped);
        },
        [&] {
            // The dropped list is a window of its own, so its handle has to be asked for; the call
            // fails unless the structure's size is set first.
            COMBOBOXINFO info = {sizeof info};
            app.Check(::GetComboBoxInfo(combo.m_hWnd, &info) != FALSE, "the combo box tells nothing of its list");
            // Item 2 is "Courier New". LB_GETITEMRECT answers in the list's client coordinates,
            // which suit a click posted to the list itself.
            CRect rectItem;
            ::SendMessageA(info.hwndList, LB_GETITEMRECT, 2, LPARAM(&rectItem));
            trovtest::PostPress(info.hwndList, rectItem.CenterPoint());
            trovtest::PostRelease(info.hwndList, rectItem.CenterPoint());
            app.NextWhen("the list's end", [&dropped] { return !dropped(); });
        },
        [] {},  // the owner's command, posted, comes in meanwhile
        [&] {
            app.Check(pFirst->GetSelIndex() == 2 && pFirst->GetText() == "Courier New",
                      "the clicked face is not the button's choice: " + std::string((LPCTSTR)pFirst->GetText()));
            const CZUDPFontDesc* pDesc = pFirst->GetFontDesc(-1);
            app.Check(pDesc != nullptr && pDesc->faceName == "Courier New", "the choice carries no description of its face");
            app.Check(pSecond->GetSelIndex() == 2, "the copy on the other toolbar did not follow");
            size_t nChosen = 0;
            // The low word of wParam holds the command id and the high word the notification, so
            // other notifications are not counted. A second report, say from the copy as it
            // follows, would make the count 2.
            for (const auto& m : host.Of(WM_COMMAND))
                nChosen += LOWORD(m.wParam) == kFontCommand && HIWORD(m.wParam) == CBN_SELENDOK;
            app.Check(nChosen == 1, "the owner heard " + std::to_string(nChosen) + " choices of the button, not 1");
        },
    };
    // The steps capture this test's locals by reference, so the script has to finish before the
    // windows are destroyed.
    const std::vector<std::string> failures = app.RunScript(&host, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    bar.DestroyWindow();
    second.DestroyWindow();
    host.DestroyWindow();
}
