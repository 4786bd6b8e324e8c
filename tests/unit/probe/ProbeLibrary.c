/* Says where it was built to lie, so that a test can tell which of two
   libraries of the same file name was loaded. */
const char* ProbeLibraryLocation(void)
{
    return PROBE_LOCATION;
}
