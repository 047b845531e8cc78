#pragma once
// The crash net of the small programs that tests start (the discovery
// probe, the message probe, the accessible-children probe): the crash net
// and the guarded allocator of the test programs, with the helper's name as
// the unit of work.  What they catch ends up on the helper's error output as
// "test net:" lines and in its exit code, which the test that started it
// reads (tests/common/HelperProgramWin.h) and fails with, naming the helper.
//
// The net of a helper is shown to work by asking it for damage of its own:
// TROV_HELPER_FAULT=access-violation makes a window whose destruction
// faults inside the system's callback (which swallows it),
// TROV_HELPER_FAULT=write-after-free writes into a freed block.
namespace trovtest {

// A helper's exit code when its net caught something.
constexpr int kHelperNetCaught = 86;

class HelperNet {
public:
    // Installs the net, names the helper as the unit of work, and does the
    // damage TROV_HELPER_FAULT asks for.
    explicit HelperNet(const char* name);
    HelperNet(const HelperNet&) = delete;
    HelperNet& operator=(const HelperNet&) = delete;

    // The helper's exit code: its own result, or kHelperNetCaught (with a
    // "test net:" line for each finding) when the net caught something.
    int Finish(int result);

private:
    const char* m_name;
};

} // namespace trovtest
