// The browser's top items from a mount table and a home folder.
#include "ScanAreaRoots.h"

#include <gtest/gtest.h>

namespace {

using Points = std::vector<std::string>;

TEST(ScanAreaRoots, RemovableMediaAreTheMountPointsBelowMediaFolders) {
    const std::string table = "/dev/sda2 / ext4 rw,relatime 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "/dev/sdb1 /media/anna/USB\\040STICK vfat rw 0 0\n"
                              "/dev/sdc1 /run/media/anna/CARD/ exfat rw 0 0\n"
                              "/dev/sdd1 /media/anna/USB\\040STICK vfat rw 0 0\n" // twice
                              "tmpfs /media tmpfs rw 0 0\n"         // the folder itself
                              "/dev/sde1 /mnt/backup ext4 rw 0 0\n" // not where media go
                              "/dev/sdf1 /mediathek ext4 rw 0 0\n"
                              "broken-line\n";
    EXPECT_EQ(RemovableMountPoints(table),
              (Points{"/media/anna/USB STICK", "/run/media/anna/CARD"}));
    EXPECT_EQ(RemovableMountPoints(""), Points{});
}

TEST(ScanAreaRoots, RootThenHomeThenMediaEachOnce) {
    const struct {
        const char* home;
        Points media;
        Points paths;
        Points labels;
    } cases[] = {
        {"/home/anna",
         {"/media/anna/USB STICK"},
         {"/", "/home/anna", "/media/anna/USB STICK"},
         {"", "", "USB STICK"}},
        {"/home/anna/", {}, {"/", "/home/anna"}, {"", ""}},
        // A home folder that is the root, or missing, adds no item of its own.
        {"/", {"/media/x"}, {"/", "/media/x"}, {"", "x"}},
        {"", {}, {"/"}, {""}},
        // Media mounted on the home folder are the home folder.
        {"/media/anna", {"/media/anna"}, {"/", "/media/anna"}, {"", ""}},
    };
    for (const auto& c : cases) {
        Points paths;
        Points labels;
        for (const CScanAreaRoot& root : ScanAreaRoots(c.home, c.media)) {
            paths.push_back(root.path);
            labels.push_back(root.label);
        }
        EXPECT_EQ(paths, c.paths) << c.home;
        EXPECT_EQ(labels, c.labels) << c.home;
    }
}

} // namespace
