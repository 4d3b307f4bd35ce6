#include "app/QuillfernApp.h"
#include "platform/MemoryArenas.h"

int main(int argc, char** argv) {
    // Before the application object starts any thread.
    platform::BoundMallocArenas();
    CQuillfernApp app(argc, argv);
    return app.Run();
}
