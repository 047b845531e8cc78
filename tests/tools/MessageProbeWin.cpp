// Prints the value of every registered message of the library, one
// "name=value" line each, as this process got them at start-up.  Its crash
// net's findings go to the error output (tests/common/HelperNetWin.h).
#include "ui/foundation/ZUDPMessages.h"
#include "tests/common/HelperNetWin.h"

#include <cstdio>

int main()
{
    trovtest::HelperNet net("trov_ui_message_probe");
    for (int i = 0; i < g_registeredMessageCount; ++i)
        std::printf("%s=%u\n", g_registeredMessages[i].name, *g_registeredMessages[i].value);
    return net.Finish(0);
}
