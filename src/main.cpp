#include "app/QuillfernApp.h"
#include "platform/ProcessStartUp.h"

int main(int argc, char** argv) {
    // Before the application object starts any thread.
    platform::PrepareProcess();
    CQuillfernApp app(argc, argv);
    return app.Run();
}
