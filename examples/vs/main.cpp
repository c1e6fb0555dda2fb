// app: trims and splits the lines of standard input.
#include <iostream>
#include <string>

#include "lib/include/strlib.h"

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        /* one field per line */
        for (const std::string& field : strlib::Split(strlib::Trim(line), ',')) {
            std::cout << field << '\n';
        }
    }
    return 0;
}
