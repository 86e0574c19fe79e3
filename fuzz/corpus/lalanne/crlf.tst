'2D_Stack_n'
0.500000             // Grating Periode x in um
0.500000             // Grating Periode y in um
90.000000            // Zeta
1                    // Number of layers
0                    // 'Air'
(1.000000,0.000000)
1.000000             // Thickness Superstrat#####
0
(1.500000,0.000000)
1.000000             // Thickness Substrat#####
1
0
(1.450000,0.000000)
0.250000             // thickness$
