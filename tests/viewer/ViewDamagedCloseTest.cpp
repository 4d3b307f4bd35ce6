// Damaged documents opened and closed, each in a process of its own: no
// thread that the DjVu library runs for a document outlives it, so nothing
// crashes when the process ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "ViewHarness.h"
#include "platform/ScriptedDialogs.h"
#include "support/DjvuFixtures.h"
#include "support/Spawn.h"

namespace {

constexpr char kDocumentVariable[] = "QF_DAMAGED_DOCUMENT";

// The document with some bytes after its directory overwritten: it still
// opens, and some of its pages fail to decode.
std::string Damaged(const std::string& document, unsigned seed) {
    std::string bytes = fixtures::ReadFileBytes(document);
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> offset(bytes.size() / 8, bytes.size() - 1);
    for (int i = 0; i < 24; ++i) bytes[offset(random)] = static_cast<char>(random());
    return bytes;
}

}  // namespace

// Run by the test below in a process of its own, with the document named by
// QF_DAMAGED_DOCUMENT; the process ends right after the view.
TEST(ViewDamagedClose, OpenThenCloseThisDocument) {
    const char* path = std::getenv(kDocumentVariable);
    if (!path) GTEST_SKIP() << "run by DamagedDocumentsOpenAndCloseInProcessesOfTheirOwn";
    platform::ScriptedDialogs dialogs;
    HostedView host;
    host.view->OpenLocalFile(path);
    Pump(5);
}

TEST(ViewDamagedClose, DamagedDocumentsOpenAndCloseInProcessesOfTheirOwn) {
    // More runs by hand: QF_DAMAGED_RUNS=500.
    const char* runsText = std::getenv("QF_DAMAGED_RUNS");
    const int runs = runsText ? std::atoi(runsText) : 16;
    const std::string folder = fixtures::FreshTestFolder("damaged-close");
    const std::string sources[] = {fixtures::SampleDocument("djvu2spec.djvu"),
                                   fixtures::SampleDocument("lizard2002.djvu")};
    for (int run = 0; run < runs; ++run) {
        const std::string path = folder + "/damaged" + std::to_string(run) + ".djvu";
        fixtures::WriteFileBytes(path, Damaged(sources[run % 2], 1000 + run));
        const fixtures::ToolResult child = fixtures::RunTestInChild(
            "ViewDamagedClose.OpenThenCloseThisDocument", {std::string(kDocumentVariable) + "=" + path}, 60);
        EXPECT_EQ(child.exitCode, 0) << path << ": " << fixtures::DescribeEnd(child);
        if (HasFailure()) return;
        std::remove(path.c_str());
    }
}
