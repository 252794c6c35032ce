// Test entry: a Qt application on the offscreen platform with a large desktop,
// dialogs answered by the test seams.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "framework/app/Runtime.h"
#include "framework/testing/Testing.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Screens are listed as WIDTHxHEIGHT+X+Y separated by commas; only the
    // offscreen platform can show them.
    const char* listed = std::getenv("KIVRA_TEST_SCREENS");
    if (platform == nullptr || std::string(platform) == "offscreen" || (listed && *listed)) {
        // 3840 x 2160 unless listed, so the sizes tests ask for are not cut to
        // a small screen.
        std::string screens;
        std::istringstream list(listed && *listed ? listed : "3840x2160+0+0");
        std::string screen;
        for (int n = 0; std::getline(list, screen, ','); ++n) {
            int width = 0, height = 0, x = 0, y = 0;
            if (std::sscanf(screen.c_str(), "%dx%d+%d+%d", &width, &height, &x, &y) != 4) {
                std::fprintf(stderr, "KIVRA_TEST_SCREENS: not WIDTHxHEIGHT+X+Y: %s\n", screen.c_str());
                return 2;
            }
            if (n > 0) screens += ",";
            screens += "{\"name\":\"test" + std::to_string(n) + "\",\"x\":" + std::to_string(x) +
                       ",\"y\":" + std::to_string(y) + ",\"width\":" + std::to_string(width) +
                       ",\"height\":" + std::to_string(height) + ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}";
        }
        std::string config = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/kivra-offscreen-" +
                             std::to_string(getpid()) + ".json";
        if (FILE* f = std::fopen(config.c_str(), "w")) {
            std::fputs(("{\"screens\":[" + screens + "]}").c_str(), f);
            std::fclose(f);
        }
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    }
    kivra::framework::RuntimeInit(argc, argv);
    kivra::framework::testing::ScriptDialogs(true);
    const int result = RUN_ALL_TESTS();
    kivra::framework::testing::ResetApplication();
    kivra::framework::RuntimeExit();
    return result;
}
