/* A client library built for the other processor than the program's, to lie
 * beside the program under the client's name, as a 32-bit fbclient.dll lies
 * beside a 64-bit EmptyTrigger on a shop's machine that got the wrong
 * package. The loader refuses it before any of its code runs; it exports
 * the first call the driver looks for only to be a client library in name
 * as well as in file. */
__declspec(dllexport) long isc_attach_database(void)
{
    return 1;
}
