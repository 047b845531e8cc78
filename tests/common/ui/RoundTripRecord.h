#pragma once
// What the round-trip tests record of a program's command bars, as lines of
// text the user could read off the screen: every button of a bar with its
// command, text and image (the image by a digest of its pixels), the rows
// of its menu; a menu bar's titles and their items; a key table.  The
// customization round trip compares the lines as they are; the docking
// round trip takes them as fields of its record of what the user sees
// (AddLinesAsFields).
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "tests/common/SeededSequence.h"

#include <string>
#include <vector>

class CZUDPToolBar;
class CZUDPToolBarImages;

namespace trovtest {

using RecordLines = std::vector<std::string>;

// A number in hexadecimal, upper case, `digits` wide at least.
std::string HexText(unsigned long long value, int digits = 8);

// A digest of each image of a strip, of its pixels; of the shared
// toolbar images, and of the user's (none without them).
std::vector<std::string> ImageDigests(const CZUDPToolBarImages& strip);
std::vector<std::string> StandardDigests();
std::vector<std::string> UserDigests();

// A row of a menu as its popup shows it, "<where>: command N "text", image
// <digest>", and the rows of its submenu after it as "<where> > 1: ...".
void RecordMenuRow(RecordLines& record, const std::string& where, const CZUDPToolbarButton& item,
                   const std::vector<std::string>& standard, const std::vector<std::string>& user);
// A button of a bar as "<where>: command N "text", text, image <digest>",
// and the rows of its menu after it as "<where> > 1: ...".
void RecordButton(RecordLines& record, const std::string& where, const CZUDPToolbarButton& button,
                  const std::vector<std::string>& standard, const std::vector<std::string>& user);
// Every button of a bar, as "<name> 1", "<name> 2", ...
void RecordBarButtons(RecordLines& record, const std::string& name, const CZUDPToolBar& bar,
                      const std::vector<std::string>& standard, const std::vector<std::string>& user);
// A menu bar's titles ("menu bar, <which>: File | Edit") and their items.
void RecordMenu(RecordLines& record, const std::string& which, const CZUDPToolBar& bar);
// A key table as "keys of <whose>: Ctrl+N 57600, ..." ("none" without one).
void RecordKeys(RecordLines& record, const std::string& whose, HACCEL hAccel);

// Lines taken as fields of a record: each line's words before its first
// ": " name the field, the rest is its text.
void AddLinesAsFields(SeenRecord& record, const std::string& owner, const RecordLines& lines);

} // namespace trovtest
