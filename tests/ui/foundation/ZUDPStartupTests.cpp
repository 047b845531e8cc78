// The library's start-up: global UI data ready before any test runs,
// registered messages equal across processes, runtime classes creatable by
// name, failures reported once.
#include "ui/foundation/ZUDPStartup.h"

#include "framework/Archive.h"
#include "framework/File.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "tests/common/HelperProgramWin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// Nothing is initialised in the test body, so what it finds in g_uiEnvironment must have been set
// up earlier in the program.
TEST(StartupTest, GlobalUIDataIsBuiltBeforeMain)
{
    EXPECT_NE(nullptr, g_uiEnvironment.m_fontRegular.GetSafeHandle());
    EXPECT_NE(nullptr, g_uiEnvironment.m_brushButtonFace.GetSafeHandle());
    // Compared with the live system colour and not a constant, so the check holds under any colour
    // scheme.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), g_uiEnvironment.m_colorButtonFace);
    EXPECT_GT(g_uiEnvironment.m_textHeight, 0);
    // A fixed expectation about the display: the test needs a screen of 32 bits per pixel.
    EXPECT_EQ(32, g_uiEnvironment.m_bitsPerPixel);
    EXPECT_FALSE(g_uiEnvironment.IsDwmCompositionEnabled());
    EXPECT_EQ(-1, g_uiEnvironment.m_maxTooltipWidth);
    EXPECT_EQ(50, g_uiEnvironment.m_dockingPercent);
}

TEST(StartupTest, EveryMessageIsRegisteredUnderItsOwnName)
{
    // Stops the test when the table changes size, so a new message needs this number, the two set
    // sizes below and the count in the next test changed together.
    ASSERT_EQ(84, g_registeredMessageCount);
    std::set<std::string> names;
    std::set<UINT> values;
    for (int i = 0; i < g_registeredMessageCount; ++i) {
        const ZUDPRegisteredMessage& m = g_registeredMessages[i];
        // RegisterWindowMessage gives values from 0xC000 to 0xFFFF and 0 on failure, so this also
        // catches a failed registration.
        EXPECT_GE(*m.value, 0xC000u) << m.name;
        // Registering a name again returns the value it already has, which ties each variable to
        // its own string.
        EXPECT_EQ(::RegisterWindowMessageA(m.name), *m.value) << m.name;
        names.insert(m.name);
        values.insert(*m.value);
    }
    // A set drops duplicates, so 84 entries mean that no name occurs twice; the next check says
    // the same of the values.
    EXPECT_EQ(84u, names.size());
    EXPECT_EQ(84u, values.size());
    // The spelling is deliberate to keep: the string is what identifies the message between
    // processes, and a corrected one would register a different message.
    EXPECT_EQ(1u, names.count("ZUDTOOLBAR_RESETKEYBAORD"));
    EXPECT_EQ(1u, names.count("ZUDTOOLBAR__GETDOCUMENTCOLORS"));
    // Checks one variable directly, without going through the table.
    EXPECT_EQ(::RegisterWindowMessageA("ZUDM_UPDATETOOLTIPS"), ZUDM_UPDATETOOLTIPS);
}

TEST(StartupTest, AnotherProcessGetsTheSameMessageValues)
{
    // The probe program is built next to this test program.
    const trovtest::HelperRun run = trovtest::RunHelperProgram("trov_ui_message_probe.exe", "", false);
    ASSERT_TRUE(run.started);
    std::map<std::string, UINT> other;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        char name[128];
        unsigned value = 0;
        // The width of 127 leaves room for the terminating zero in the 128-byte name. Only a line
        // that gives both a name and a number counts as 2; others are skipped.
        if (std::sscanf(line.c_str(), "%127[^=]=%u", name, &value) == 2)
            other[name] = value;
    }
    EXPECT_EQ(0u, run.exitCode);
    ASSERT_EQ(84u, other.size());
    // Indexing the map with a name the probe did not print yields 0, which no registered message
    // has, so a missing name shows up as a mismatch.
    for (int i = 0; i < g_registeredMessageCount; ++i)
        EXPECT_EQ(*g_registeredMessages[i].value, other[g_registeredMessages[i].name]) << g_registeredMessages[i].name;
}

// The library's serializable classes by schema.  Classes of subsystems not
// built yet are expected to be missing; each subsystem's issue flips its
// rows as it lands.
TEST(StartupTest, RuntimeClassesAreRegisteredByName)
{
    // The flag shares the schema field with the version number, so V | 2 means versionable at
    // schema 2, and a plain 1 means that the flag must be absent.
    const UINT V = VERSIONABLE_SCHEMA;
    struct Row {
        const char* name;
        UINT schema;
        bool built;
    } rows[] = {
        {"CZUDPToolBar", V | 1, true}, {"CZUDPToolbarButton", V | 1, true}, {"CZUDPPopupMenu", V | 1, true},
        {"CZUDPUserTool", V | 1, true}, {"CZUDPToolbarMenuButton", V | 1, true}, {"CCustomizeButton", V | 1, true},
        {"CZUDPHelpComboBoxButton", V | 1, true}, {"CZUDPMenuBar", V | 1, true},
        {"CZUDPToolbarSystemMenuButton", V | 1, true}, {"CZUDPDropDownFrame", V | 1, true},
        {"CZUDPDropDownToolbarButton", V | 1, true}, {"CZUDPDialogBar", V | 1, true}, {"CZUDPTasksPane", V | 1, true},
        {"CZUDPAppointment", V | 1, true}, {"CZUDPColorMenuButton", V | 1, true},
        {"CZUDPAppointmentBaseProperty", V | 1, true}, {"CZUDPAppointmentProperty", V | 1, true},
        {"CZUDPAppointmentPropertyImages", V | 1, true}, {"CZUDPAppointmentPropertyList", V | 1, true},
        {"CZUDPRecurrence", V | 1, true}, {"CZUDPCalendarMenuButton", V | 1, true},
        {"CZUDPMiniFrameWnd", V | 2, true}, {"CZUDPDockingControlBar", V | 2, true},
        {"CZUDPMultiMiniFrameWnd", V | 2, true}, {"CZUDPTabbedControlBar", V | 2, true}, {"CZUDPAppBarWnd", V | 2, true},
        {"CZUDPDockingCBWrapper", V | 2, true}, {"CZUDPTabbedToolbar", V | 2, true},
        {"CZUDPOutlookBarDockingPane", V | 2, true}, {"CZUDPTaskPaneMiniFrameWnd", V | 2, true},
        {"CZUDPRecurrenceBaseRule", V | 2, true}, {"CZUDPRecurrenceRuleDaily", V | 2, true},
        {"CZUDPRecurrenceRuleMonthly", V | 2, true}, {"CZUDPRecurrenceRuleWeekly", V | 2, true},
        {"CZUDPRecurrenceRuleYearly", V | 2, true}, {"CZUDPMouseManager", 1, true}, {"CZUDPPopupMenuBar", 1, true},
        {"CZUDPDropDownToolBar", 1, true}, {"CZUDPOutlookBar", 1, true}, {"CZUDPOutlookBarPane", 1, true},
        {"CZUDPOutlookButton", 1, true}, {"CZUDPCalculator", 1, true}, {"CCalculatorButton", 1, true},
        {"CCalculatorDisplay", 1, true}, {"CZUDPToolbarComboBoxButton", 1, true}, {"CZUDPColorBar", 1, true},
        {"CZUDPToolBarColorButton", 1, true}, {"CZUDPGanttItem", 1, true}, {"CZUDPGanttItemStorageBase", 1, true},
        {"CZUDPTasksPaneHistoryButton", 1, true}, {"CZUDPTasksPaneMenuButton", 1, true},
        {"CZUDPTasksPaneNavigateButton", 1, true}, {"CZUDPTasksPaneToolBar", 1, true}, {"CZUDPCalendarBar", 1, true},
        {"CZUDPToolbarEditBoxButton", 1, true}, {"CZUDPToolbarFontCombo", 1, true},
        {"CZUDPToolbarFontSizeCombo", 1, true},
    };
    // Guards the table itself: a row lost in an edit would otherwise just go untested.
    ASSERT_EQ(57u, sizeof(rows) / sizeof(rows[0]));
    int built = 0;
    for (const Row& row : rows) {
        // The lookup goes by string, so it finds a class only if the class was registered in this
        // program; naming it in code would not test that.
        CRuntimeClass* pClass = CRuntimeClass::FromName(row.name);
        // A row marked as not built must stay unregistered. Once its class appears the check
        // fails, which forces the row to be updated.
        if (!row.built) {
            EXPECT_EQ(nullptr, pClass) << row.name << " is registered now: mark its row built";
            continue;
        }
        // Counts the rows for the comparison with the start-up tables after the loop. A class
        // added to those tables without a row here makes the two totals differ.
        ++built;
        ASSERT_NE(nullptr, pClass) << row.name;
        EXPECT_EQ(row.schema, pClass->m_wSchema) << row.name;
        // Being registered is not enough, since CreateObject returns null for a class that does
        // not support dynamic creation.
        CObject* pObject = pClass->CreateObject();
        ASSERT_NE(nullptr, pObject) << row.name;
        EXPECT_TRUE(pObject->IsKindOf(pClass));
        delete pObject;
    }
    // The start-up tables (the library's and the planner's archived
    // classes) name exactly the classes built so far.
    EXPECT_EQ(built, g_libraryClassCount + g_libraryPlannerClassCount);
}

TEST(StartupTest, AnArchiveNamingAClassCreatesItByName)
{
    // Written through the class's runtime information only, as a saved
    // layout would hold it; read back without naming the class in code.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CObject* pObject = CRuntimeClass::CreateObject("CZUDPMiniFrameWnd");
        ASSERT_NE(nullptr, pObject);
        // WriteObject stores the class name and schema ahead of the object's own data, and the
        // load below depends on that name.
        ar.WriteObject(pObject);
        // Closing flushes the archive's buffer into the file, which has to happen before the file
        // is read.
        ar.Close();
        delete pObject;
    }
    // Storing left the file position at the end.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // With a null class there is no expected type, so the object is created purely from the name
    // in the archive.
    CObject* pLoaded = ar.ReadObject(nullptr);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_STREQ("CZUDPMiniFrameWnd", pLoaded->GetRuntimeClass()->m_lpszClassName);
    delete pLoaded;
}

TEST(StartupTest, AFailureIsReportedOncePerFeature)
{
    // The count belongs to the whole process and may already be above zero, so only the difference
    // is checked.
    int before = GetStartupFailureCount();
    // The feature name must not be reported elsewhere in this program, because only the first
    // report of a name returns TRUE.
    EXPECT_TRUE(ReportStartupFailure("test feature"));
    EXPECT_FALSE(ReportStartupFailure("test feature"));
    EXPECT_EQ(before + 1, GetStartupFailureCount());
}

} // namespace
