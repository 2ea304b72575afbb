// tamvo-shop: the shopping application (tamvo-shop --help for the flags).

#include "app/TamvoCommandLine.h"
#include "app/TamvoShopProgram.h"

int main(int argc, char** argv) {
    TamvoShopProgram program(TamvoCommandLine::parse(argc, argv));
    return program.run();
}
