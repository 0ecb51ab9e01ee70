// A module with nothing but resources, for the metafile display: resource 101 of type "PNG" is
// a small metafile, 102 a real PNG picture.
extern "C" __attribute__((visibility("default"))) int PaintModuleMarker() { return 101; }
