-- The album store: three tables as the program reads and writes them.
-- Album names compare without regard to letter case; addresses compare exactly. The program
-- compares names by their full Unicode case folding in its statements; NOCASE gives ad hoc
-- queries in the sqlite3 tool the same for A to Z.

CREATE TABLE FvCategory (
    ID          INTEGER PRIMARY KEY CHECK (ID BETWEEN 1 AND 32767),
    Description TEXT COLLATE NOCASE,
    Status      TEXT,
    Is_Video    BOOLEAN NOT NULL DEFAULT FALSE,
    Is_Picture  BOOLEAN NOT NULL DEFAULT FALSE,
    Is_Content  BOOLEAN NOT NULL DEFAULT FALSE
);
CREATE INDEX FvCategory_Description ON FvCategory (Description);

-- Entry numbers restart in every album, so only (Category_ID, ID) is unique.
CREATE TABLE FvPages (
    ID              INTEGER NOT NULL,
    Description     TEXT COLLATE NOCASE,
    URL_Description TEXT,
    File_Title      TEXT,
    Category_ID     INTEGER NOT NULL,
    Status          TEXT,
    Created_Date    TEXT,
    Expiry_Date     TEXT,
    Page_Type       TEXT,
    PRIMARY KEY (Category_ID, ID)
);
CREATE INDEX FvPages_Category_Url ON FvPages (Category_ID, URL_Description);

-- ID keeps the order in which pictures were collected.
CREATE TABLE ImageList (
    ID        INTEGER PRIMARY KEY,
    Image_url TEXT
);
CREATE INDEX ImageList_Image_url ON ImageList (Image_url);
