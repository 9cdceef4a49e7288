#include "core/maincode.h"

int main(int argc, char** argv)
{
    return MainCode::Main(argc, argv);
}
