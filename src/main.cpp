#include "app/QuillfernApp.h"

int main(int argc, char** argv) {
    CQuillfernApp app(argc, argv);
    return app.Run();
}
