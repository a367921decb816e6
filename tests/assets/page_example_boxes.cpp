// page_example_boxes PAGE... prints the example boxes of each page as an
// sqlite3 script, "-- <page> box <n>" above each box's SQL and ";" after it,
// read by the same parser as the page tests, for run_page_examples.cmake.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tests/assets/page_markup.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "page_example_boxes: cannot read " << argv[i] << "\n";
            return 1;
        }
        const std::string page{std::istreambuf_iterator<char>(in), {}};
        std::string stem = argv[i];
        stem = stem.substr(stem.find_last_of('/') + 1);
        stem = stem.substr(0, stem.find('.'));
        int n = 0;
        for (const std::string& box : guide_pages::ExampleBoxes(page))
            std::cout << "-- " << stem << " box " << ++n << "\n" << box << ";\n";
    }
    return 0;
}
