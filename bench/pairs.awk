# Valid pairs of varied size, as a simulation's batch file gives them:
# awk -v n=ROWS -f bench/pairs.awk > pairs.csv (the same rows for the same n).
BEGIN {
    srand(20261214);
    print "label,sb0,chi0,df0,sb1,chi1,df1";
    for (i = 1; i <= n; i++) {
        df1 = 5 + int(rand() * 200); df0 = df1 + 1 + int(rand() * 20);
        sb1 = df1 * (0.8 + rand()); sb0 = sb1 + 1 + rand() * 60;
        c1 = 1.05 + rand() * 0.6; c0 = c1 + rand() * 0.1;
        printf "m%d,%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, sb0, sb0 * c0, df0, sb1, sb1 * c1, df1;
    }
}
