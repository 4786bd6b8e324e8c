/*
 * Gives a set of triggers awkward definitions and shows, through rows written to their tables,
 * what the working ones do. Cases is the one table behind the first part: ApplyHardCases turns
 * each entry into a drop, a create and, where there is a description, a COMMENT ON, and
 * HardCaseTriggers takes its names from the same entries. HardCaseEffects does not read that
 * table; its statements are matched to the trigger bodies by hand, so a changed body may need a
 * changed check. The triggers must already exist when ApplyHardCases runs, as each is dropped by
 * name first.
 */
#include "tests/cli/HardCases.h"

#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/FirebirdAttachment.h"

namespace {

// `bytes` of comment lines, each ending in `lineEnd`.
std::string Filler(std::size_t bytes, const std::string& lineEnd)
{
    // Whole lines are added until the size is reached, so the result runs over `bytes` by less
    // than one line of some 50 bytes. 60 * 1024 = 61440 thus leaves about 4 KB below 65536 for the
    // rest of the statement.
    std::string text;
    for (int line = 1; text.size() < bytes; ++line)
        text += "  -- filler line " + std::to_string(line) + ": the quick brown fox; 'quoted'" + lineEnd;
    return text;
}

struct HardCase {
    // Must be the name that createStatement uses: the drop and the COMMENT ON are built from this
    // one.
    std::string name;
    std::string createStatement;
    std::string description;  // empty: none
};

// `longest` changes the filler of PRODUCTTRIGGER4 alone, 70 KB or 60 KB; names and order stay the
// same, so HardCaseTriggers can leave it out.
std::vector<HardCase> Cases(HardCaseLength longest = HardCaseLength::Over64KB)
{
    // A \x escape takes in every hex digit after it, so a letter from a to f that follows one is
    // written as an escape too: \xA4\x66ix, because \xA4fix would be read as the single escape
    // \xA4f.
    return {
        {"PRODWAITTRIGGER1",
         "CREATE TRIGGER PRODWAITTRIGGER1 FOR PRODUCT ACTIVE BEFORE INSERT OR UPDATE POSITION 5\n"
         "AS\n"
         "/* quotes ' and \"double\"; semicolons; the terminators ^ and !! -- all in a comment */\n"
         "BEGIN\n"
         "  -- a line comment; with ^ in it, and non-ASCII: caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC\n"
         "  IF (INSERTING) THEN\n"
         "    NEW.PROD_NAME = 'inserted: it''s; ^ !!';\n"
         "  ELSE\n"
         "    NEW.PROD_NAME = 'updated; ^';\n"
         "END",
         "First line\nsecond line: it's ^; !! caf\xC3\xA9 \xE2\x82\xAC"},
        {"PRODWAITTRIGGER2",
         "CREATE TRIGGER PRODWAITTRIGGER2 FOR PRODUCT INACTIVE AFTER UPDATE OR DELETE OR INSERT POSITION 32767\n"
         "AS\nBEGIN\n  /* inactive, so it never runs */\nEND",
         "Inactive on purpose"},
        {"PRODWAITTRIGGER3",
         "CREATE TRIGGER PRODWAITTRIGGER3 FOR PRODUCT ACTIVE BEFORE UPDATE POSITION 2\n"
         "AS\nBEGIN\n" +
             Filler(40 * 1024, "\n") +
             "  NEW.STORY_QTY = COALESCE(OLD.STORY_QTY, 0) + 1;\n"
             "END",
         "Over 32 KB of source"},
        {"PRODUCTTRIGGER3",
         "CREATE TRIGGER PRODUCTTRIGGER3 FOR PRODUCT ACTIVE AFTER UPDATE POSITION 1\r\n"
         "AS\r\nBEGIN\r\n"
         "  /* every terminator: ^ !! ^^ # ~ @@ ^1^ */\r\n"
         "  -- emptytrigger: end 7 00000000\r\n"
         "  -- emptytrigger: begin 8 PRODUCT PRODUCTTRIGGER4 10\r\n"
         "  -- SET TERM ; ^\r\n"
         "END",
         "CR LF lines and ^2^ in the description"},
        {"PRODUCTTRIGGER4",
         "CREATE TRIGGER PRODUCTTRIGGER4 FOR PRODUCT ACTIVE AFTER DELETE POSITION 0\n"
         "AS\nBEGIN\n" +
             Filler(longest == HardCaseLength::Over64KB ? 70 * 1024 : 60 * 1024, "\n") + "END",
         ""},
        {"STOCK_ITEMTRIGGER1",
         "CREATE TRIGGER STOCK_ITEMTRIGGER1 FOR STOCK_ITEM ACTIVE BEFORE UPDATE OR INSERT POSITION 3\n"
         "AS\nBEGIN\n  NEW.ITEM_NAME = UPPER(NEW.ITEM_NAME);\nEND",
         ""},
        {"PRODUCTTRIGGER1",
         "create trigger PRODUCTTRIGGER1 for PRODUCT after delete position 4\n"
         "as\n  begin\n  end",
         "lower-case keywords"},
        {"MEMBERTRIGGER1",
         "CREATE TRIGGER MEMBERTRIGGER1 FOR MEMBER ACTIVE BEFORE UPDATE POSITION 0\n"
         "AS\nBEGIN\n  -- \xC3\xBC\x6E\xC3\xAF\x63\xC3\xB6\x64\xC3\xA9\n  NEW.CARD_NO = TRIM(NEW.CARD_NO);\nEND",
         "Pr\xC3\xA4\x66ix \xC2\xAB\x4B\x61rte\xC2\xBB\nzweite Zeile\n"},
    };
}

}  // namespace

void ApplyHardCases(const std::string& database, HardCaseLength longest)
{
    std::vector<std::string> statements;
    for (const HardCase& hardCase : Cases(longest)) {
        // CREATE TRIGGER fails on a name in use, so the drop goes right before it. The old
        // description goes with the old trigger, which leaves an entry without one truly bare.
        statements.push_back("DROP TRIGGER " + hardCase.name);
        statements.push_back(hardCase.createStatement);
        if (!hardCase.description.empty()) {
            // A quote inside an SQL literal is written twice: it's becomes it''s. Line breaks and
            // non-ASCII bytes pass unchanged.
            std::string literal;
            for (const char c : hardCase.description)
                literal += c == '\'' ? std::string("''") : std::string(1, c);
            statements.push_back("COMMENT ON TRIGGER " + hardCase.name + " IS '" + literal + "'");
        }
    }
    ExecuteInUtf8(database, statements);
}

std::vector<std::string> HardCaseTriggers()
{
    std::vector<std::string> names;
    for (const HardCase& hardCase : Cases())
        names.push_back(hardCase.name);
    return names;
}

std::vector<std::string> HardCaseEffects(const std::string& database)
{
    FirebirdAttachment shop(database, "SYSDBA");
    // Repeatable on one database: the rows of an earlier look go first.
    for (const char* table : {"PRODUCT", "STOCK_ITEM", "MEMBER"})
        shop.Execute(std::string("DELETE FROM ") + table + " WHERE ID = 9001");
    // PRODWAITTRIGGER1 replaces 'as typed' on the way in; the quantity 7 is what the update below
    // counts from.
    shop.Execute("INSERT INTO PRODUCT (ID, PROD_CODE, PROD_NAME, STORY_QTY) VALUES (9001, 'P1', 'as typed', 7)");
    shop.Execute("INSERT INTO STOCK_ITEM (ID, ITEM_CODE, ITEM_NAME) VALUES (9001, 'S1', 'lower case')");
    shop.Execute("INSERT INTO MEMBER (ID, CARD_NO) VALUES (9001, 'C1')");
    std::vector<std::string> effects;
    auto check = [&](const std::string& what, const std::string& sql) {
        effects.push_back(what + ": " + QueryValue(database, sql).value_or("<null>"));
    };
    // Read before the update, which gives the product another name.
    check("inserted product name", "SELECT PROD_NAME FROM PRODUCT WHERE ID = 9001");
    check("inserted stock item name", "SELECT ITEM_NAME FROM STOCK_ITEM WHERE ID = 9001");
    // Sets the price alone, so a new name or quantity is the triggers' work: PRODWAITTRIGGER3 at
    // position 2 makes 7 + 1 = 8, then PRODWAITTRIGGER1 at position 5 takes its ELSE branch.
    shop.Execute("UPDATE PRODUCT SET PRICE = 1 WHERE ID = 9001");
    shop.Execute("UPDATE MEMBER SET CARD_NO = '  C2  ' WHERE ID = 9001");
    check("updated product name", "SELECT PROD_NAME FROM PRODUCT WHERE ID = 9001");
    check("updated product quantity", "SELECT STORY_QTY FROM PRODUCT WHERE ID = 9001");
    // The brackets make blanks at either end visible: [C2] once MEMBERTRIGGER1 has trimmed the
    // value.
    check("updated card number", "SELECT '[' || CARD_NO || ']' FROM MEMBER WHERE ID = 9001");
    return effects;
}
