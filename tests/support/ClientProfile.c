#include "tests/support/ClientProfile.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The platform code that version texts start with: "LI" on Linux, "WI" on
 * Windows. */
#ifndef CLIENT_PROFILE_PLATFORM
#define CLIENT_PROFILE_PLATFORM "LI"
#endif
#define P CLIENT_PROFILE_PLATFORM

/* The texts each generation's client and server give. Every Firebird
 * reports 6.x in isc_info_version, the InterBase version it started from,
 * and its own number in isc_info_firebird_version; InterBase knows no such
 * item. The on-disk structure is the one each generation creates. */
static const ClientProfile kProfiles[CLIENT_PROFILE_COUNT] = {
    {"interbase6", NULL, 1, 6, 0, P "-V6.0.1.6", NULL, 10, 0},
    {"interbase2007", P "-V8.0.0.123 InterBase 2007", 1, 8, 0, P "-V8.0.0.123", NULL, 12, 0},
    {"firebird15", P "-V6.3.1.4481 Firebird 1.5", 0, 1, 5, P "-V6.3.1.4481 Firebird 1.5", P "-V1.5.1.4481 Firebird 1.5",
     10, 1},
    {"firebird21", P "-V6.3.2.18118 Firebird 2.1", 0, 2, 1, P "-V6.3.2.18118 Firebird 2.1",
     P "-V2.1.2.18118 Firebird 2.1", 11, 1},
    {"firebird25", P "-V6.3.5.27001 Firebird 2.5", 0, 2, 5, P "-V6.3.5.27001 Firebird 2.5",
     P "-V2.5.5.27001 Firebird 2.5", 11, 2},
    {"firebird3", NULL, 0, 3, 0, NULL, NULL, 0, 0},
};

const ClientProfile* ThisClientProfile(void)
{
    return &kProfiles[CLIENT_PROFILE - 1];
}

const ClientProfile* ClientProfileNumbered(int number)
{
    return number >= 1 && number <= CLIENT_PROFILE_COUNT ? &kProfiles[number - 1] : NULL;
}

static int FirebirdFrom(const ClientProfile* profile, int major, int minor)
{
    return !profile->interbase && (profile->major > major || (profile->major == major && profile->minor >= minor));
}

/* The statement's words, read as the server's parser meets them. */
typedef struct Word {
    const char* start;
    size_t length;
    size_t line;   /* from 1 */
    size_t column; /* from 1 */
} Word;

typedef struct Words {
    const char* at;
    const char* end;
    size_t line;
    const char* lineStart;
} Words;

static int NextWord(Words* words, Word* word)
{
    while (words->at < words->end && !isalnum((unsigned char)*words->at) && *words->at != '_' && *words->at != '$') {
        if (*words->at == '\n') {
            ++words->line;
            words->lineStart = words->at + 1;
        }
        ++words->at;
    }
    if (words->at == words->end)
        return 0;
    word->start = words->at;
    word->line = words->line;
    word->column = (size_t)(words->at - words->lineStart) + 1;
    while (words->at < words->end && (isalnum((unsigned char)*words->at) || *words->at == '_' || *words->at == '$'))
        ++words->at;
    word->length = (size_t)(words->at - word->start);
    return 1;
}

static int Is(const Word* word, const char* keyword)
{
    const size_t length = strlen(keyword);
    if (word->length != length)
        return 0;
    for (size_t i = 0; i < length; ++i) {
        if (toupper((unsigned char)word->start[i]) != keyword[i])
            return 0;
    }
    return 1;
}

/* The server's answer to a token its parser does not know, as the servers
 * of every generation word it:
 *   Dynamic SQL Error
 *   SQL error code = -104
 *   Token unknown - line 1, column 9
 *   BLOCK */
static void TokenUnknown(const Word* word, ISC_STATUS* status)
{
    static __thread char token[64];
    snprintf(token, sizeof token, "%.*s", (int)word->length, word->start);
    ISC_STATUS* s = status;
    *s++ = isc_arg_gds;
    *s++ = isc_dsql_error;
    *s++ = isc_arg_gds;
    *s++ = isc_sqlerr;
    *s++ = isc_arg_number;
    *s++ = -104;
    *s++ = isc_arg_gds;
    *s++ = isc_dsql_token_unk_err;
    *s++ = isc_arg_number;
    *s++ = (ISC_STATUS)word->line;
    *s++ = isc_arg_number;
    *s++ = (ISC_STATUS)word->column;
    *s++ = isc_arg_gds;
    *s++ = isc_random;
    *s++ = isc_arg_string;
    *s++ = (ISC_STATUS)token;
    *s = isc_arg_end;
}

int ProfileRefusesStatement(const ClientProfile* profile, const char* sql, size_t length, ISC_STATUS* status)
{
    if (!sql)
        return 0;
    Words words = {sql, sql + (length ? length : strlen(sql)), 1, sql};
    Word first;
    Word second;
    if (!NextWord(&words, &first) || !NextWord(&words, &second))
        return 0;
    /* EXECUTE BLOCK and COMMENT ON came with Firebird 2.0; before, EXECUTE
     * knew only PROCEDURE after it. */
    if (!FirebirdFrom(profile, 2, 0)) {
        if (Is(&first, "EXECUTE") && Is(&second, "BLOCK")) {
            TokenUnknown(&second, status);
            return 1;
        }
        if (Is(&first, "COMMENT") && Is(&second, "ON")) {
            TokenUnknown(&first, status);
            return 1;
        }
    }
    /* InterBase has a trigger fire on one event alone: "INSERT OR UPDATE"
     * in a trigger's header is a token it does not know. */
    if (profile->interbase && Is(&first, "CREATE") && Is(&second, "TRIGGER")) {
        Word word;
        while (NextWord(&words, &word) && !Is(&word, "AS")) {
            if (Is(&word, "OR")) {
                TokenUnknown(&word, status);
                return 1;
            }
        }
    }
    return 0;
}

void ProfileCheckAttachItems(const ClientProfile* profile, const char* parameters, size_t length)
{
    const unsigned char* bytes = (const unsigned char*)parameters;
    for (size_t at = 1; parameters && at + 1 < length; at += 2 + (size_t)bytes[at + 1]) {
        const int tag = bytes[at];
        /* InterBase gives the numbers above 67, which Firebird added items
         * at, meanings of its own; Firebird's UTF-8 file name came with 2.5. */
        const int unknown =
            profile->interbase ? tag > 67 : tag == isc_dpb_utf8_filename && !FirebirdFrom(profile, 2, 5);
        if (unknown) {
            fprintf(stderr,
                    "client profile %s: the attachment's parameters hold item %d, which this client does not "
                    "know\n",
                    profile->name, tag);
            abort();
        }
    }
}

/* Appends one item to `out` (of `capacity` bytes, `*used` so far); 0 when
 * it does not fit. */
static int PutItem(char* out, size_t capacity, size_t* used, int item, const char* value, size_t length)
{
    if (*used + 3 + length > capacity)
        return 0;
    out[(*used)++] = (char)item;
    out[(*used)++] = (char)(length & 0xFF);
    out[(*used)++] = (char)(length >> 8);
    memcpy(out + *used, value, length);
    *used += length;
    return 1;
}

static int PutVersion(char* out, size_t capacity, size_t* used, int item, const char* text)
{
    char value[258];
    const size_t length = strlen(text);
    value[0] = 1; /* one text */
    value[1] = (char)length;
    memcpy(value + 2, text, length);
    return PutItem(out, capacity, used, item, value, length + 2);
}

static int PutInteger(char* out, size_t capacity, size_t* used, int item, int number)
{
    const char value[4] = {(char)(number & 0xFF), (char)((number >> 8) & 0xFF), (char)((number >> 16) & 0xFF),
                           (char)((number >> 24) & 0xFF)};
    return PutItem(out, capacity, used, item, value, sizeof value);
}

/* What a server answers for an item it does not know. */
static int PutUnknown(char* out, size_t capacity, size_t* used, int item)
{
    const long code = isc_infunk;
    const char value[5] = {(char)item, (char)(code & 0xFF), (char)((code >> 8) & 0xFF), (char)((code >> 16) & 0xFF),
                           (char)((code >> 24) & 0xFF)};
    return PutItem(out, capacity, used, isc_info_error, value, sizeof value);
}

void ProfileRewriteDatabaseInfo(const ClientProfile* profile, char* buffer, size_t capacity)
{
    if (!profile->serverVersion || capacity == 0)
        return;
    char* out = malloc(capacity);
    if (!out)
        abort();
    size_t used = 0;
    size_t at = 0;
    int fits = 1;
    while (fits && at < capacity) {
        const int item = (unsigned char)buffer[at];
        if (item == isc_info_end || item == isc_info_truncated || at + 3 > capacity)
            break;
        const size_t length = (unsigned char)buffer[at + 1] | (size_t)(unsigned char)buffer[at + 2] << 8;
        if (at + 3 + length > capacity)
            break;
        const char* value = buffer + at + 3;
        switch (item) {
        case isc_info_version:
            fits = PutVersion(out, capacity, &used, item, profile->serverVersion);
            break;
        case isc_info_firebird_version:
            fits = profile->firebirdVersion ? PutVersion(out, capacity, &used, item, profile->firebirdVersion)
                                            : PutUnknown(out, capacity, &used, item);
            break;
        case isc_info_ods_version:
            fits = PutInteger(out, capacity, &used, item, profile->odsMajor);
            break;
        case isc_info_ods_minor_version:
            fits = PutInteger(out, capacity, &used, item, profile->odsMinor);
            break;
        default:
            fits = PutItem(out, capacity, &used, item, value, length);
            break;
        }
        at += 3 + length;
    }
    /* The end of the answer as the server left it: the end mark, or the
     * mark that the room was too small, which is also the answer when the
     * changed items do not fit. */
    const char end = fits && at < capacity ? buffer[at] : (char)isc_info_truncated;
    if (used < capacity) {
        out[used++] = end;
    } else {
        out[capacity - 1] = (char)isc_info_truncated;
    }
    memcpy(buffer, out, used);
    free(out);
}

int ProfileClientVersion(const ClientProfile* profile, char* buffer)
{
    if (!profile->clientVersion)
        return 0;
    strcpy(buffer, profile->clientVersion);
    return 1;
}
