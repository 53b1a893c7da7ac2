// kwdesign: the visual form designer.

int main() {
    return 0;
}
