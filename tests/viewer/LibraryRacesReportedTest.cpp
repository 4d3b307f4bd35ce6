// The ThreadSanitizer build sees the program's races on the DjVu library's
// objects: its suppressions hide none of them.

#include <gtest/gtest.h>

#include <string>

#include "support/DjvuFixtures.h"

namespace {

struct DestroyCase {
    const char* name;
    const char* ordering;  // the helper's second argument
    int exitCode;          // 66: the sanitizer's report ended it
    bool reported;
};

const DestroyCase kDestroyCases[] = {
    {"unordered", "unordered", 66, true},
    {"ordered", "ordered", 0, false},
};

}  // namespace

TEST(LibraryRacesReported, ADocumentDestroyedUnderAWorkerIsReportedUnlessTheTwoAreOrdered) {
#ifndef QF_DESTROYED_UNDER_WORKER
    GTEST_SKIP() << "only the ThreadSanitizer build reports races";
#else
    for (const DestroyCase& c : kDestroyCases) {
        SCOPED_TRACE(c.name);
        fixtures::SpawnRequest request;
        request.argv = {QF_DESTROYED_UNDER_WORKER, fixtures::SampleDocument("djvu3spec.djvu"), c.ordering};
        // The options of the test command, whatever this process was started with.
        request.environment = {"TSAN_OPTIONS=suppressions=" QF_TSAN_SUPPRESSIONS
                               ":halt_on_error=1:exitcode=66:history_size=7"};
        const fixtures::ToolResult result = fixtures::Spawn(request);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        EXPECT_EQ(result.errors.find("WARNING: ThreadSanitizer: data race") != std::string::npos, c.reported)
            << result.errors;
        if (c.reported) {
            EXPECT_NE(result.errors.find("DJVU::DjVuDocument::~DjVuDocument"), std::string::npos) << result.errors;
        }
    }
#endif
}
