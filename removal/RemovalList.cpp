#include "removal/RemovalList.h"

#include <algorithm>

// Order matters: the tool probes and drops in exactly this order, and a
// failed run leaves every entry before the failing one handled.
const std::array<RemovalEntry, 108> kRemovalList = {{
    {"REC_MASTER", "REC_MASTERTRIGGER2"},                  // 1
    {"INSTORAGE_SUB", "INSTORAGE_SUBWTSTORY1"},            // 2
    {"INSTORAGE_SUB", "INSTORAGE_SUBWTSTORY2"},            // 3
    {"PRODUCT", "PRODWAITTRIGGER1"},                       // 4
    {"PRODUCT", "PRODWAITTRIGGER2"},                       // 5
    {"PRODUCT", "PRODWAITTRIGGER3"},                       // 6
    {"PRODUCT", "PRODUCTTRIGGER3"},                        // 7
    {"PRODUCT", "PRODUCTTRIGGER4"},                        // 8
    {"PRODUCT", "PRODUCTTRIGGER5"},                        // 9
    {"STORE_QTY", "STORE_QTYTRIGGER1"},                    // 10
    {"INSTORAGE_SUB", "INSTORAGE_SUBTRIGGER1"},            // 11
    {"INSTORAGE_SUB", "INSTORAGE_SUBTRIGGER2"},            // 12
    {"INSTORAGE_SUB", "INSTORAGE_SUBTRIGGER3"},            // 13
    {"INSTORAGE_SUB", "INSTORAGE_SUBTRIGGER4"},            // 14
    {"INSTORAGE_SUB", "INSTORAGE_SUBTRIGGER5"},            // 15
    {"INSTORAGE_SUB", "INSTORAGE_SUBTRIGGER6"},            // 16
    {"INSTORAGEBK_SUB", "INSTORAGEBK_SUBTRIGGER4"},        // 17
    {"INSTORAGEBK_SUB", "INSTORAGEBK_SUBTRIGGER5"},        // 18
    {"INSTORAGEBK_SUB", "INSTORAGEBK_SUBTRIGGER6"},        // 19
    {"VOID_SUB", "VOID_SUBTRIGGER1"},                      // 20
    {"VOID_SUB", "VOID_SUBTRIGGER2"},                      // 21
    {"VOID_SUB", "VOID_SUBTRIGGER3"},                      // 22
    {"SAL_SUB", "SAL_SUBTRIGGER4"},                        // 23
    {"SAL_SUB", "SAL_SUBTRIGGER5"},                        // 24
    {"SAL_SUB", "SAL_SUBTRIGGER6"},                        // 25
    {"SALBK_SUB", "SALBK_SUBTRIGGER4"},                    // 26
    {"SALBK_SUB", "SALBK_SUBTRIGGER5"},                    // 27
    {"SALBK_SUB", "SALBK_SUBTRIGGER6"},                    // 28
    {"POS_MASTER", "POS_MASTERTRIGGER1"},                  // 29
    {"CHGQTY_SUB", "CHGQTY_SUBTRIGGER1"},                  // 30
    {"CHGQTY_SUB", "CHGQTY_SUBTRIGGER2"},                  // 31
    {"CHGQTY_SUB", "CHGQTY_SUBTRIGGER3"},                  // 32
    {"POS_SUB", "POS_SUBDELETE1"},                         // 33
    {"POS_SUB", "POS_SUBINSERT1"},                         // 34
    {"POS_SUB_DET", "POS_SUB_DETDELETE"},                  // 35
    {"POS_SUB_DET", "POS_SUB_DETINSERT"},                  // 36
    {"STOCK_ITEM", "STOCK_ITEMTRIGGER1"},                  // 37
    {"PRODUCT", "PRODUCTTRIGGER1"},                        // 38
    {"ASM_MASTER", "ASM_MASTERTRIGGER1"},                  // 39
    {"BUYBILL_MASTER", "BUYBILL_MASTERTRIGGER1"},          // 40
    {"CHGQTY_MASTER", "CHGQTY_MASTERTRIGGER1"},            // 41
    {"CUSTOMER", "CUSTOMERTRIGGER1"},                      // 42
    {"EMPLOYEE", "EMPLOYEETRIGGER1"},                      // 43
    {"EMPLOYEE", "EMPLOYEETRIGGER2"},                      // 44
    {"END_WORK", "END_WORKTRG1"},                          // 45
    {"END_WORK", "END_WORKTRG2"},                          // 46
    {"INSTORAGE_MASTER", "INSTORAGE_MASTERTRIGGER1"},      // 47
    {"INSTORAGEBK_MASTER", "INSTORAGEBK_MASTERTRIGGER1"},  // 48
    {"INSTORAGEBK_SUB", "INSTORAGEBK_SUBTRIGGER1"},        // 49
    {"INSTORAGEBK_SUB", "INSTORAGEBK_SUBTRIGGER2"},        // 50
    {"INSTORAGEBK_SUB", "INSTORAGEBK_SUBTRIGGER3"},        // 51
    {"INVOICE_MASTER", "INVOICE_MASTERTRIGGER1"},          // 52
    {"INVOICE_SUB", "INVOICE_SUBTRIGGER1"},                // 53
    {"INVOICE_SUB", "INVOICE_SUBTRIGGER2"},                // 54
    {"MEMBER", "MEMBERTRIGGER1"},                          // 55
    {"MEMBER", "MEMBERTRIGGER2"},                          // 56
    {"MEMBER", "MEMBERTRIGGER3"},                          // 57
    {"MOVE_MASTER", "MOVE_MASTERTRIGGER1"},                // 58
    {"MOVE_SUB", "MOVE_SUBTRIGGER1"},                      // 59
    {"MOVE_SUB", "MOVE_SUBTRIGGER2"},                      // 60
    {"MOVE_SUB", "MOVE_SUBTRIGGER3"},                      // 61
    {"ORDER_MASTER", "ORDER_MASTERTRGDELETE"},             // 62
    {"PAY_MASTER", "PAY_MASTERTRIGGER1"},                  // 63
    {"PAY_MASTER", "PAY_MASTERTRIGGER2"},                  // 64
    {"PAY_MASTER", "PAY_MASTERTRIGGER3"},                  // 65
    {"PAY_SUB", "PAY_SUBTRIGGER1"},                        // 66
    {"PAY_SUB", "PAY_SUBTRIGGER2"},                        // 67
    {"POS_MASTERD", "POS_MASTERDTRIGGER1"},                // 68
    {"POS_SUB", "POS_SUBDELETE2"},                         // 69
    {"POS_SUB", "POS_SUBINSERT2"},                         // 70
    {"PROD_ITEM", "PROD_ITEMTRGUPDATE1"},                  // 71
    {"PRODUCT", "PRODUCT_UPSTORYQTY"},                     // 72
    {"PRODUCT", "PRODUCTDELPRODSALE"},                     // 73
    {"PRODUCT", "PRODUCTTRIGGER2"},                        // 74
    {"PROVIDER", "PROVIDERTRIGGER1"},                      // 75
    {"PROVIDER", "PROVIDERTRIGGER2"},                      // 76
    {"PROVIDER", "PROVIDERTRIGGER3"},                      // 77
    {"PSALE_MASTER", "PSALE_MASTERTRGDELETE"},             // 78
    {"PSALE_MASTER", "PSALE_MASTERTRGINSERT"},             // 79
    {"PSALE_MASTER", "PSALE_MASTERTRGUPDATE"},             // 80
    {"PSALE_MASTER", "PSALE_MASTERTRIGGER"},               // 81
    {"PT_MASTER", "PT_MASTERTRIGGER1"},                    // 82
    {"REC_MASTER", "REC_MASTERTRIGGER1"},                  // 83
    {"REC_MASTER", "REC_MASTERTRIGGER3"},                  // 84
    {"REC_MASTER", "REC_MASTERTRIGGER4"},                  // 85
    {"REC_SUB", "REC_SUBTRIGGER1"},                        // 86
    {"REC_SUB", "REC_SUBTRIGGER2"},                        // 87
    {"SAL_MASTER", "SAL_MASTERTRGDELETE"},                 // 88
    {"SAL_SUB", "SAL_SUBTRIGGER1"},                        // 89
    {"SAL_SUB", "SAL_SUBTRIGGER2"},                        // 90
    {"SAL_SUB", "SAL_SUBTRIGGER3"},                        // 91
    {"SAL_SUB", "SAL_SUBWTSTORY1"},                        // 92
    {"SAL_SUB", "SAL_SUBWTSTORY2"},                        // 93
    {"SALBK_MASTER", "SALBK_MASTERTRGDELETE"},             // 94
    {"SALBK_SUB", "SALBK_SUBTRIGGER1"},                    // 95
    {"SALBK_SUB", "SALBK_SUBTRIGGER2"},                    // 96
    {"SALBK_SUB", "SALBK_SUBTRIGGER3"},                    // 97
    {"STOCK_ITEM", "STOCK_ITEMTRIGGER2"},                  // 98
    {"STORE_CHOISE", "STORE_CHOISETRIGGER1"},              // 99
    {"TAKEITEM_MASTER", "TAKEITEM_MASTERTRGDELETE"},       // 100
    {"TAKEITEM_SUB", "TAKEITEM_SUBTRIGGER4"},              // 101
    {"TAKEITEM_SUB", "TAKEITEM_SUBTRIGGER5"},              // 102
    {"TAKEITEM_SUB", "TAKEITEM_SUBTRIGGER6"},              // 103
    {"TAKEITEMBK_MASTER", "TAKEITEMBK_MASTERTRGDELETE"},   // 104
    {"TAKEITEMBK_SUB", "TAKEITEMBK_SUBTRIGGER4"},          // 105
    {"TAKEITEMBK_SUB", "TAKEITEMBK_SUBTRIGGER5"},          // 106
    {"TAKEITEMBK_SUB", "TAKEITEMBK_SUBTRIGGER6"},          // 107
    {"VOID_MASTER", "VOID_MASTERTRIGGER1"},                // 108
}};

std::optional<std::size_t> ListedNumber(std::string_view table, std::string_view trigger)
{
    const auto listed = std::find_if(kRemovalList.begin(), kRemovalList.end(), [&](const RemovalEntry& entry) {
        return entry.table == table && entry.trigger == trigger;
    });
    if (listed == kRemovalList.end())
        return std::nullopt;
    return static_cast<std::size_t>(listed - kRemovalList.begin()) + 1;
}
