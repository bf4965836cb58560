// The program each layer is linked into whole by the build (see the layers in
// CMakeLists.txt): it only has to link, so that a call from a layer into one
// it may not use is an undefined reference. It is never run.
int main()
{
    return 0;
}
