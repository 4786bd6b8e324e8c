/* Imports the probe library that is built where no search reaches, so that
   this one is there and yet cannot be loaded. */
const char* ProbeLibraryLocation(void);

const char* ProbeNeededLocation(void)
{
    return ProbeLibraryLocation();
}
