#include "app/startup.h"
#include "core/console.h"

int main(int argc, char** argv)
{
    // First, before any thread: nothing the program writes to its console waits for it.
    Vl::Tavix3::UI::Console::capture();
    return Vl::Tavix3::UI::runVantor(argc, argv);
}
