#pragma once

// What the tests of "Show page images in Brisklet" chosen by a user share, whatever the
// browser: a throwaway user's home on a virtual display, the page of six pictures, the
// snapshot the stand-in `brisklet` was handed and the remote reader's of the same page.
#include "common/Result.h"
#include "pages/DocumentSnapshot.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"

#include <QProcessEnvironment>
#include <cstddef>
#include <filesystem>
#include <string>

namespace brisklet::test {

// A user's home in `folder` for a browser on `display`: HOME, XDG_CONFIG_HOME, a private
// XDG_RUNTIME_DIR for the host's snapshot files, and TMPDIR, each a folder of its own.
class BrowserUserHome {
public:
    BrowserUserHome(std::filesystem::path folder, std::string display);

    std::filesystem::path configHome() const { return m_folder / "config"; }
    std::filesystem::path runtimeFolder() const { return m_folder / "run"; }
    QProcessEnvironment environment() const;

private:
    std::filesystem::path m_folder;
    std::string m_display;
};

// A page whose title says when it has loaded, pictures and all.
std::string pageLoadedAs(const std::string& title, const std::string& body);
// Puts "/six.html" on the site: six pictures of sizes of their own, titled "Six pictures
// loaded" once loaded.
void putPageOfSixPictures(LoopbackSite& site);

// Puts "/frames.html" on `site`: a picture, a frame of the site's own with a picture, a frame
// of `otherSite` under another name (another origin) with a picture, and a last picture; titled
// "Frames loaded" once loaded.
void putPageWithFrames(LoopbackSite& site, LoopbackSite& otherSite);

// The snapshot, as text for a failure's message.
std::string describe(const Result<DocumentSnapshot>& snapshot);

// The snapshot a stand-in line (see StandInHost) hands over for `page`, once checked that it
// was handed over as `--snapshot FILE "PAGE IV"` in a private file of `runtimeFolder`.
Result<DocumentSnapshot> snapshotHandedOver(const std::string& line, const std::string& page,
                                            const std::filesystem::path& runtimeFolder);

// The remote reader's snapshot of a page opened in `browser`, once it shows `pictures`
// pictures with every size known.
Result<DocumentSnapshot> remoteSnapshot(HeadlessChromium& browser, const std::string& url,
                                        std::size_t pictures);

// The remote reader's snapshots of the page with frames and of its frame of the site's own,
// joined as the entry joins a page's frames: the page's pictures, then the frame's.
Result<DocumentSnapshot> remoteSnapshotWithOwnFrame(HeadlessChromium& browser,
                                                    const LoopbackSite& site);

} // namespace brisklet::test
