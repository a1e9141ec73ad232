# Made with Debian's r-cran-lavaan (lavaan 0.6.14): Rscript make.R
# One factor of Holzinger-Swineford's visual tests, its three loadings free
# (saturated: 0 df) and equal (2 df), by MLR and MLM; each model as summary()
# and as the short print() prints it, and lavTestLRT's own test of each pair.
library(lavaan)
d <- HolzingerSwineford1939
free <- "visual =~ x1 + x2 + x3"
equal <- "visual =~ a*x1 + a*x2 + a*x3"
truth <- NULL
for (est in c("MLR", "MLM")) {
    fitF <- cfa(free, data = d, estimator = est)
    fitE <- cfa(equal, data = d, estimator = est)
    for (what in c("summary", "print")) {
        sink(sprintf("free-%s-%s.txt", est, what))
        if (what == "summary") print(summary(fitF)) else print(fitF)
        sink()
        sink(sprintf("equal-%s-%s.txt", est, what))
        if (what == "summary") print(summary(fitE)) else print(fitE)
        sink()
    }
    lrt <- lavTestLRT(fitE, fitF)
    truth <- rbind(truth, data.frame(estimator = est, stat = sprintf("%.15g", lrt[2, "Chisq diff"]),
                                     df = lrt[2, "Df diff"], p = sprintf("%.15g", lrt[2, "Pr(>Chisq)"])))
}
write.table(truth, "TRUTH.tsv", sep = "\t", quote = FALSE, row.names = FALSE)
