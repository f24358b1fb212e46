// A stand-in for the outside converter programs, for tests and for trying the converter
// windows (see README.md): copied under the name of one of them ("coffread.exe",
// "text_upgrade_converter.exe", "a43tohex", "dir2hex.exe") it writes the output file that
// program would write and exits with 0. It never reads its inputs.
//
// With $ZORVIK_TEST_CONVERTER_DIR set, every start is appended to calls.log in that folder (the
// program, its working folder, each argument on a line of its own), a file "exit" there holding
// a number makes it exit with that code and write nothing, and a file "no-output" makes it exit
// with 0 and write nothing. An argument holding "FAIL" makes it exit with 3 and write nothing.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ":0400000053414D50CB\r\n:00000001FF\r\n";  // "SAMP", a sample output
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = fs::path(argv[0]).filename().string();
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);

    int code = 0;
    bool output = true;
    if (const char* dir = std::getenv("ZORVIK_TEST_CONVERTER_DIR"); dir != nullptr && *dir) {
        std::ofstream log(fs::path(dir) / "calls.log", std::ios::app);
        log << "program:" << program << "\n"
            << "cwd:" << cwd.string() << "\n";
        for (int i = 1; i < argc; ++i) log << "arg:" << argv[i] << "\n";
        log << "end\n";
        std::ifstream exitFile(fs::path(dir) / "exit");
        if (exitFile >> code && code != 0) return code;
        output = !fs::exists(fs::path(dir) / "no-output");
    }
    if (!output) return 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).find("FAIL") != std::string::npos) return 3;
    }

    if (program == "coffread.exe" || program == "text_upgrade_converter.exe") {
        if (argc < 2) return 2;
        const fs::path source(argv[1]);
        const std::string name = source.filename().string();
        Write(source.parent_path() / (name.substr(0, name.find('.')) + ".HEX"));
    } else if (program == "a43tohex" || program == "a43tohex.exe") {
        if (argc < 3) return 2;
        Write(cwd / (std::string(argv[2]) + ".hex"));
    } else if (program == "dir2hex.exe") {
        if (argc < 2) return 2;
        Write(cwd / (std::string(argv[1]) + ".hex"));
    } else {
        std::cerr << "test-converter: copy me as coffread.exe, text_upgrade_converter.exe, "
                     "a43tohex or dir2hex.exe\n";
        return 2;
    }
    return 0;
}
