// The album manager over an album of 100,000 entries, against the stock sqlite3 tool running
// the same statements on a copy of the same file, in the same run, runs alternating:
//  1. the album chosen in the album list until the grid has painted its first screen of rows,
//     against the tool reading the same page of rows (goal: under 0.3 s, at most 2x);
//  2. 10,000 selected entries removed, and 10,000 moved to another album, each from the
//     command until the grid shows the album anew, against the tool running the same
//     statement for each picture in one transaction (goal: under 1 s, at most 2x).
// Every run is checked before its figure counts: the rows the grid lists, the rows the tool
// printed, and what each side left in its database.
#include "albumdb/Database.h"
#include "albumdb/Expiry.h"
#include "bench/support/BenchResult.h"
#include "common/Messages.h"
#include "startup/AppState.h"
#include "ui/albummanager/AlbumManagerWindow.h"
#include "ui/albummanager/AlbumPictureModel.h"
#include "ui/picturegrid/PictureGrid.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared here so posix_spawnp can hand the tool this process's own environment.
extern char** environ;

using namespace brisklet;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Entries in album Big get IDs 1 to kEntries, and each ID equals the number in its address, so
// every check can predict a row from its position.
constexpr int kEntries = 100000;
// The selection is Big's first kChosen rows (IDs 1 to 10,000), so after either change Big must
// start at ID 10,001 and hold 90,000 entries.
constexpr int kChosen = 10000;
// An odd count lets median return the true middle: with 15 runs it returns the 8th smallest (index
// 7).
constexpr int kOpenRuns = 15;
constexpr int kChangeRuns = 7;
// These must match the literal 1 and 2 that makeDatabase inserts and that the SQL strings in this
// file filter on.
constexpr std::int16_t kBig = 1;
constexpr std::int16_t kTarget = 2;

std::string address(int id) {
    return "http://127.0.0.1:1/picture-" + std::to_string(id) + ".jpg";
}

// Answers every question Yes; any other message is a failed check.
class YesToQuestions final : public MessageService {
public:
    // Saying Yes to YesNo questions lets the remove and move commands go ahead without a dialog
    // stopping the timed run.
    MessageAnswer show(const Message& message) override {
        if (message.buttons == MessageButtons::YesNo)
            return MessageAnswer::Yes;
        bench::failCheck("the manager said: " + message.text);
    }
};

// Ends the run with the error's description instead of returning a failure, so callers always get
// an open connection.
albumdb::Database open(const fs::path& file) {
    auto db = albumdb::Database::open(file);
    if (!db)
        bench::failCheck(db.error().description);
    return std::move(*db);
}

void execute(const albumdb::Database& db, const std::string& sql) {
    // Only the first 80 characters go into the message: enough to tell which statement failed
    // without printing the long generated ones.
    if (auto done = db.execute(sql); !done)
        bench::failCheck(sql.substr(0, 80) + ": " + done.error().description);
}

// Collects the first column of each row as text, in row order; a failure to prepare or step ends
// the run.
std::vector<std::string> column(const albumdb::Database& db, const std::string& sql) {
    std::vector<std::string> values;
    auto query = db.prepare(sql);
    if (!query || !query->forEachRow([&] { values.push_back(query->text(0)); }))
        bench::failCheck("cannot read back: " + sql);
    return values;
}

// "Big" with 100,000 entries and an empty "Target", checkpointed into the one file.
void makeDatabase(const fs::path& file) {
    if (!albumdb::createAlbumDatabase(file))
        bench::failCheck("cannot create the album database");
    const albumdb::Database db = open(file);
    execute(db, "INSERT INTO FvCategory (ID, Description, Status, Is_Picture) VALUES "
                "(1, 'Big', 'E', 1), (2, 'Target', 'E', 1)");
    // The recursive CTE counts i from 1 to kEntries in one statement; each row gets ID i, the
    // address that address(i) builds, album 1, status 'E' and no expiry date.
    execute(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(kEntries) +
                    ") INSERT INTO FvPages (ID, Description, URL_Description, File_Title, "
                    "Category_ID, Status, Created_Date, Expiry_Date, Page_Type) SELECT i, '', "
                    "'http://127.0.0.1:1/picture-' || i || '.jpg', '', 1, 'E', "
                    "'2024-05-01 10:00:00', NULL, 'I' FROM n");
}

void copyFresh(const fs::path& from, const fs::path& to) {
    // Stale -wal and -shm files from a previous run would otherwise be taken as the new copy's
    // journal; copy_file with default options also fails if the target still exists.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(to.string() + suffix);
    fs::copy_file(from, to);
}

// The stock tool as a whole process, as a user would run it: its wall time.
double runTool(const std::vector<std::string>& arguments, const fs::path& output) {
    // Pointers into `arguments`, ended by a null pointer as exec requires; the strings must stay
    // alive until the spawn returns.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to `output`, truncated first, so the checks read only this
    // run's rows.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The clock starts before the spawn, so process start-up and exit count, as they would for a
    // user.
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ) != 0)
        bench::failCheck("the sqlite3 tool cannot be started");
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    // A nonzero exit, for example when .bail on stops at a failing statement, ends the run instead
    // of counting a time.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        bench::failCheck("the sqlite3 tool failed");
    return spent.count();
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorts a copy and takes index size/2: the middle value for an odd count, and the upper of the two
// middles for an even one.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One manager window over one connection.
struct Manager {
    explicit Manager(const fs::path& file) {
        // Each Manager opens its own connection on `file`, so the database is closed again when
        // the Manager goes away.
        state.database.emplace(open(file));
        ui::AlbumManagerHooks hooks;
        // The move command's list picker always answers album Target, so moving needs no dialog.
        hooks.chooseList = [](QWidget*, const QString&, const std::vector<ui::ListChoice>&) {
            return std::optional(albumdb::PictureList::album(kTarget));
        };
        window.emplace(state, messages, std::move(hooks));
        window->resize(1040, 700);
        window->show();
        // Lets the show and first layout finish, so the window exists and is laid out before any
        // timing starts and before the children are looked up.
        QApplication::processEvents();
        albums = window->findChild<QListWidget*>("albumList");
        grid = window->findChild<picturegrid::PictureGrid*>("pictureGrid");
        // qobject_cast gives null if the grid's model is of another type.
        model = qobject_cast<ui::AlbumPictureModel*>(grid->model());
    }

    // Row 1 of the album list is taken to be Big; the timed opening starts from this change of
    // current row.
    void chooseBig() { albums->setCurrentRow(1); }

    // Declaration order matters: state and messages are built before the window that is given
    // references to them, and are destroyed after it.
    AppState state;
    YesToQuestions messages;
    std::optional<ui::AlbumManagerWindow> window;
    QListWidget* albums = nullptr;
    picturegrid::PictureGrid* grid = nullptr;
    ui::AlbumPictureModel* model = nullptr;
};

// The rows the grid lists are the album's first, in order, and the first screen shows them.
void checkFirstScreen(Manager& manager) {
    // Right after opening, the grid must list exactly one page of kPageRows rows, no more and no
    // fewer.
    if (manager.model->rowCount() != ui::AlbumPictureModel::kPageRows)
        bench::failCheck("the grid lists " + std::to_string(manager.model->rowCount()) + " rows");
    for (int row = 0; row < manager.model->rowCount(); ++row)
        if (manager.model->listedAt(row).key.url != address(row + 1))
            bench::failCheck("row " + std::to_string(row) + " is not the album's");
    // The point (8, 8) must hit row 0, and a point 200 px from the right edge of the same line
    // must hit an item, so the top line of the grid is filled.
    if (manager.grid->indexAt(QPoint(8, 8)).row() != 0 ||
        !manager.grid->indexAt(QPoint(manager.grid->viewport()->width() - 200, 8)).isValid())
        bench::failCheck("the first screen does not show the first rows");
}

std::string pageSql() {
    // The first page of Big in ID order, with the expiry condition as a computed column and
    // kPageRows as the limit, for the tool to print.
    return "SELECT ID, URL_Description, Created_Date, Expiry_Date, " +
           std::string(albumdb::expiredCondition()) + " FROM FvPages WHERE Category_ID = 1 " +
           "ORDER BY ID LIMIT " + std::to_string(ui::AlbumPictureModel::kPageRows);
}

void checkToolPage(const fs::path& output) {
    std::istringstream lines(readFile(output));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        if (line.rfind(std::to_string(count) + "|" + address(count) + "|", 0) != 0)
            bench::failCheck("the tool printed an unexpected row: " + line);
    }
    if (count != ui::AlbumPictureModel::kPageRows)
        bench::failCheck("the tool printed " + std::to_string(count) + " rows");
}

struct Figures {
    double ours;
    double tool;
};

Figures openingFigures(const fs::path& fresh, const fs::path& work) {
    std::vector<double> ours;
    std::vector<double> tool;
    for (int run = 0; run < kOpenRuns; ++run) {
        {
            // Opening only reads, so the runs share the fresh file. The block destroys the Manager
            // and closes its connection before the tool opens the same file.
            Manager manager(fresh);
            const auto start = Clock::now();
            manager.chooseBig();
            // repaint() paints at once instead of scheduling a paint, so the time includes the
            // first screen being painted.
            manager.grid->viewport()->repaint();
            ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            checkFirstScreen(manager);
        }
        tool.push_back(runTool({"sqlite3", fresh.string(), pageSql()}, work / "page.txt"));
        checkToolPage(work / "page.txt");
    }
    return {median(ours), median(tool)};
}

// The statements the store runs for each chosen picture, with the values written in.
std::string toolScript(const std::function<std::string(int id)>& perPicture) {
    // .bail on makes the first failing statement stop the tool with a nonzero exit. BEGIN
    // IMMEDIATE takes the write lock at once, and all statements commit together at the end.
    std::string script = ".bail on\nBEGIN IMMEDIATE;\n";
    for (int id = 1; id <= kChosen; ++id)
        script += perPicture(id);
    return script + "COMMIT;\n";
}

// Matches the entry by album, ID and address together, the same key the move uses before it
// deletes.
std::string removeStatement(int id) {
    return "DELETE FROM FvPages WHERE Category_ID = 1 AND ID = " + std::to_string(id) +
           " AND URL_Description = '" + address(id) + "';\n";
}

// Copies the row into Target with an ID one above Target's highest (1 when empty), unless Target
// already has an entry with status 'E' at that address, then deletes the original. Because the IDs
// run 1 to 10,000 in order, Target ends up numbered 1 to 10,000 in album order.
std::string moveStatements(int id) {
    const std::string key = "Category_ID = 1 AND ID = " + std::to_string(id) +
                            " AND URL_Description = '" + address(id) + "'";
    return "INSERT INTO FvPages (ID, Description, Url_Description, File_Title, Category_ID, "
           "Status, Created_Date, Expiry_Date, Page_Type) SELECT (SELECT ifnull(max(ID), 0) + 1 "
           "FROM FvPages WHERE Category_ID = 2), Description, URL_Description, File_Title, 2, "
           "Status, Created_Date, Expiry_Date, Page_Type FROM FvPages WHERE " +
           key + " AND NOT EXISTS (SELECT 1 FROM FvPages WHERE URL_Description = '" + address(id) +
           "' AND Category_ID = 2 AND Status = 'E');\n" + removeStatement(id);
}

// What either side must leave: the chosen entries gone from Big, and moved ones in Target,
// in order, numbered from 1.
void checkLeft(const fs::path& file, bool moved, const std::string& side) {
    const albumdb::Database db = open(file);
    // A count of 90,000 together with a smallest ID of 10,001 shows that exactly the first 10,000
    // entries left Big.
    const auto big = column(db, "SELECT count(*) FROM FvPages WHERE Category_ID = 1");
    const auto first = column(db, "SELECT min(ID) FROM FvPages WHERE Category_ID = 1");
    if (big.front() != std::to_string(kEntries - kChosen) ||
        first.front() != std::to_string(kChosen + 1))
        bench::failCheck(side + " left " + big.front() + " entries in Big");
    const auto target = column(db, "SELECT ID || ' ' || URL_Description FROM FvPages WHERE "
                                   "Category_ID = 2 ORDER BY ID");
    if (target.size() != (moved ? std::size_t(kChosen) : 0))
        bench::failCheck(side + " left " + std::to_string(target.size()) + " entries in Target");
    for (std::size_t i = 0; i < target.size(); ++i)
        if (target[i] != std::to_string(i + 1) + " " + address(int(i) + 1))
            bench::failCheck(side + " moved entry " + std::to_string(i + 1) + " wrongly");
}

Figures changeFigures(const fs::path& fresh, const fs::path& work, const char* actionName,
                      bool moves) {
    const fs::path script = work / "change.sql";
    // The script is written once for this kind of change and read again by every run of the tool.
    std::ofstream(script) << toolScript(moves ? moveStatements : removeStatement);
    std::vector<double> ours;
    std::vector<double> tool;
    for (int run = 0; run < kChangeRuns; ++run) {
        const fs::path mine = work / "mine.mdb";
        // Each run changes its own fresh copy, so every run starts from the same 100,000 entries.
        copyFresh(fresh, mine);
        {
            Manager manager(mine);
            manager.chooseBig();
            // The grid loads a page at a time; loading until at least kChosen rows are listed lets
            // the selection cover rows 0 to kChosen-1, and keeps that loading out of the timing.
            while (manager.model->rowCount() < kChosen)
                manager.model->fetchMore({});
            manager.grid->selectionModel()->select(
                QItemSelection(manager.model->index(0, 0), manager.model->index(kChosen - 1, 0)),
                QItemSelectionModel::ClearAndSelect);
            // The selection change is handled before the clock starts, so the timing holds only
            // the command.
            QApplication::processEvents();
            QAction* command = manager.window->findChild<QAction*>(actionName);
            const auto start = Clock::now();
            command->trigger();
            // Timing covers the trigger and an immediate repaint, so it ends with the grid painted
            // after the change.
            manager.grid->viewport()->repaint();
            ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // Once the first 10,000 entries are gone, the first row listed must be entry 10,001.
            if (manager.model->rowCount() < 1 ||
                manager.model->listedAt(0).key.url != address(kChosen + 1))
                bench::failCheck("the grid does not show the album as it is now");
        }
        // Checked after the block has destroyed the Manager and closed its connection.
        checkLeft(mine, moves, "the manager");
        const fs::path theirs = work / "theirs.mdb";
        copyFresh(fresh, theirs);
        // .timeout 5000 makes the tool wait up to 5 s on a locked database instead of failing at
        // once; .read runs the script written above.
        tool.push_back(runTool(
            {"sqlite3", "-cmd", ".timeout 5000", theirs.string(), ".read " + script.string()},
            work / "tool.txt"));
        checkLeft(theirs, moves, "the sqlite3 tool");
    }
    return {median(ours), median(tool)};
}

void report(const std::string& work, const Figures& figures, double limitMs,
            const std::string& goal) {
    // Passes when the median is under limitMs and the ratio is at most 2: for example, 240 ms
    // against 150 ms gives 1.60 and meets the 300 ms goal.
    const double ratio = figures.ours / figures.tool;
    std::printf("%s: %.1f ms, sqlite3 tool %.1f ms, ratio %.2f\n", work.c_str(), figures.ours,
                figures.tool, ratio);
    bench::printResult({work, bench::milliseconds(figures.ours),
                        "sqlite3 tool " + bench::milliseconds(figures.tool), bench::times(ratio),
                        goal, figures.ours < limitMs && ratio <= 2.0});
}

} // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so the run needs no display, but keeps any platform
    // already set.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    // mkdtemp replaces the XXXXXX in place, so afterwards `pattern` names the folder it created.
    std::string pattern = (fs::temp_directory_path() / "brisklet-manager-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        bench::failCheck("cannot make a temporary folder");
    const fs::path work = pattern;
    const fs::path fresh = work / "DADIRidu.mdb";
    makeDatabase(fresh);

    report("Manager: album of 100,000 entries opened, first screen listed",
           openingFigures(fresh, work), 300, "< 300 ms, <= 2.0x");
    report("Manager: 10,000 selected entries removed",
           changeFigures(fresh, work, "removeAction", false), 1000, "< 1 s, <= 2.0x");
    report("Manager: 10,000 selected entries moved to another album",
           changeFigures(fresh, work, "moveAction", true), 1000, "< 1 s, <= 2.0x");
    fs::remove_all(work);
    return 0;
}
