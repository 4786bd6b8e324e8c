/* A client profile: the API surface of one generation of the database client
 * library, and the answers its server generation gives, put in front of the
 * installed Firebird 3 client. The test stand-ins (the Linux recording client
 * and the Windows stand-in under Wine) are built once per profile, each with
 * CLIENT_PROFILE set to one of the numbers below, so that a call the
 * generation lacked is really missing from that library's exports. Behind
 * every profile the database is real; what a profile changes is what the
 * caller sees:
 *   - which calls the library exports (PROFILE_HAS_... below);
 *   - the text of isc_get_client_version;
 *   - the server's version and on-disk structure as isc_database_info
 *     answers them;
 *   - the statements its server generation did not know, refused with that
 *     generation's error: SQLCODE -104, "Token unknown";
 *   - the attachment's parameter items: an item the client generation did
 *     not know ends the test program, since a real client of that
 *     generation would misread it.
 * It shows the calls and the answers, not an old server's query engine. */
#ifndef EMPTYTRIGGER_TESTS_CLIENT_PROFILE_H
#define EMPTYTRIGGER_TESTS_CLIENT_PROFILE_H

#include <stddef.h>

#include <ibase.h>

#ifdef __cplusplus
extern "C" {
#endif

/* In the order in which the calls below arrived. */
#define CLIENT_PROFILE_INTERBASE6 1
#define CLIENT_PROFILE_INTERBASE2007 2
#define CLIENT_PROFILE_FIREBIRD15 3
#define CLIENT_PROFILE_FIREBIRD21 4
#define CLIENT_PROFILE_FIREBIRD25 5
#define CLIENT_PROFILE_FIREBIRD3 6
#define CLIENT_PROFILE_COUNT 6

#ifndef CLIENT_PROFILE
#define CLIENT_PROFILE CLIENT_PROFILE_FIREBIRD3
#endif

/* isc_get_client_version: InterBase 7 and Firebird 1.5. */
#define PROFILE_HAS_CLIENT_VERSION (CLIENT_PROFILE >= CLIENT_PROFILE_INTERBASE2007)
/* fb_interpret: Firebird 2.0. */
#define PROFILE_HAS_FB_INTERPRET (CLIENT_PROFILE >= CLIENT_PROFILE_FIREBIRD21)
/* fb_cancel_operation: Firebird 2.5. */
#define PROFILE_HAS_CANCEL (CLIENT_PROFILE >= CLIENT_PROFILE_FIREBIRD25)

typedef struct ClientProfile {
    const char* name; /* "interbase6", as the library's file name carries it */
    /* isc_get_client_version's text; NULL: the installed client's own. */
    const char* clientVersion;
    int interbase; /* client and server are InterBase, not Firebird */
    /* The server's generation: Firebird major.minor, or InterBase's. */
    int major;
    int minor;
    /* isc_info_version and isc_info_firebird_version (NULL for a server
     * that does not know the item), and the on-disk structure's version.
     * serverVersion NULL: every one of these is the real server's answer. */
    const char* serverVersion;
    const char* firebirdVersion;
    int odsMajor;
    int odsMinor;
} ClientProfile;

/* The profile this library was built as. */
const ClientProfile* ThisClientProfile(void);
/* Every profile, indexed by its number less one. */
const ClientProfile* ClientProfileNumbered(int number);

/* Whether the profile's server generation refuses `sql` (`length` bytes, or
 * up to its NUL when 0); when it does, `status` holds the refusal. The
 * status vector's texts stay valid until the thread's next refusal. */
int ProfileRefusesStatement(const ClientProfile* profile, const char* sql, size_t length, ISC_STATUS* status);

/* Ends the test program, with a message, when the attachment's parameter
 * buffer holds an item the profile's client generation did not know. */
void ProfileCheckAttachItems(const ClientProfile* profile, const char* parameters, size_t length);

/* Makes the answer of isc_database_info in `buffer` (of `capacity` bytes)
 * the one the profile's server gives. */
void ProfileRewriteDatabaseInfo(const ClientProfile* profile, char* buffer, size_t capacity);

/* isc_get_client_version's text for a profile that has one of its own:
 * copies it into `buffer` and returns 1; 0 otherwise. */
int ProfileClientVersion(const ClientProfile* profile, char* buffer);

#ifdef __cplusplus
}
#endif

#endif
